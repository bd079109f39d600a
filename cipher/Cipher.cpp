#include "cipher/Cipher.hpp"
#include <array>

namespace cipher {
namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where the code page leaves a byte undefined.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

template <typename Unit>
std::string makeKey(std::basic_string_view<Unit> password, std::int32_t magicNumber, unsigned char (*byteOf)(Unit)) {
    std::string key(password.size(), '\0');
    std::uint32_t m = static_cast<std::uint32_t>(magicNumber);
    for (std::size_t i = 0; i < password.size(); ++i) {
        key[i] = static_cast<char>((byteOf(password[i]) + m) & 0xFFu);
        m *= static_cast<std::uint32_t>(i + 1);
    }
    return key;
}

unsigned char byteOfChar(char c) {
    return static_cast<unsigned char>(c);
}
unsigned char byteOfChar32(char32_t c) {
    return windows1252Byte(c);
}

} // namespace

unsigned char windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < HighControlRange.size(); ++i)
        if (HighControlRange[i] == c && c != 0)
            return static_cast<unsigned char>(0x80 + i);
    // Undefined bytes of the code page map to the same C1 code points.
    if (c >= 0x80 && c <= 0x9F && HighControlRange[c - 0x80] == 0)
        return static_cast<unsigned char>(c);
    return '?';
}

std::string MakeSessionKey(std::u32string_view password, std::int32_t magicNumber) {
    return makeKey(password, magicNumber, &byteOfChar32);
}

std::string MakeSessionKey(std::string_view password, std::int32_t magicNumber) {
    return makeKey(password, magicNumber, &byteOfChar);
}

} // namespace cipher
