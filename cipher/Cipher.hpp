#pragma once
#include "cipher/KeyPhrase.hpp"
#include <cstdint>
#include <string>
#include <string_view>

// The journal's shift cipher over ASCII digits and letters, and the page key made from a password.
// Written once over the code unit: byte strings (char) and the program's Unicode text (char32_t) are
// enciphered alike, a code unit being one position; only ASCII digits and letters ever change.
namespace cipher {

namespace detail {

struct CharClass {
    int first;
    int last;
    int size() const { return last - first + 1; }
};

inline constexpr CharClass Digits{'0', '9'};
inline constexpr CharClass Capitals{'A', 'Z'};
inline constexpr CharClass Smalls{'a', 'z'};

// The class of an input code unit, or nullptr for every other value.
template <typename CharT> constexpr const CharClass* classOf(CharT c) {
    const auto v = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<CharT>>(c));
    if (v >= '0' && v <= '9')
        return &Digits;
    if (v >= 'A' && v <= 'Z')
        return &Capitals;
    if (v >= 'a' && v <= 'z')
        return &Smalls;
    return nullptr;
}

// The common frame: every input unit uses up one key position, only digits and letters change.
template <typename CharT, typename Shift>
std::basic_string<CharT> transform(std::basic_string_view<CharT> text, std::size_t keyLength, Shift shift) {
    std::basic_string<CharT> result(text);
    std::size_t j = 0;
    for (CharT& c : result) {
        if (const CharClass* cls = classOf(c))
            c = static_cast<CharT>(shift(static_cast<int>(c), *cls, j));
        if (++j == keyLength)
            j = 0;
    }
    return result;
}

inline int keyByte(std::string_view key, std::size_t j) {
    return static_cast<unsigned char>(key[j]);
}

} // namespace detail

// Enciphers with the built-in key phrase. Not one-to-one: at a blank of the phrase a unit moves 32 codes
// down and leaves its class.
template <typename CharT> std::basic_string<CharT> EncodeWithPhrase(std::basic_string_view<CharT> text) {
    return detail::transform(text, KeyPhrase.size(), [](int c, const detail::CharClass& cls, std::size_t j) {
        int n = c + static_cast<unsigned char>(KeyPhrase[j]) - 64;
        while (n > cls.last)
            n -= cls.size();
        return n;
    });
}

// Shifts each digit and letter forward within its class by the key byte; the sum is not reduced modulo
// 256 first, so key byte 255 turns "z" into "u".
template <typename CharT>
std::basic_string<CharT> EncodeWithKey(std::basic_string_view<CharT> text, std::string_view key) {
    if (key.empty())
        return std::basic_string<CharT>(text);
    return detail::transform(text, key.size(), [key](int c, const detail::CharClass& cls, std::size_t j) {
        return cls.first + (c - cls.first + detail::keyByte(key, j)) % cls.size();
    });
}

// The exact inverse of EncodeWithKey for the same key.
template <typename CharT>
std::basic_string<CharT> DecodeWithKey(std::basic_string_view<CharT> text, std::string_view key) {
    if (key.empty())
        return std::basic_string<CharT>(text);
    return detail::transform(text, key.size(), [key](int c, const detail::CharClass& cls, std::size_t j) {
        const int r = (c - cls.first - detail::keyByte(key, j)) % cls.size();
        return cls.first + (r < 0 ? r + cls.size() : r);
    });
}

// Key byte i = (P[i] + N * (i-1)!) mod 256; as long as the password. A password unit is taken as its
// byte in the Windows-1252 code page, so a password typed on either platform gives the same key.
std::string MakeSessionKey(std::u32string_view password, std::int32_t magicNumber);
std::string MakeSessionKey(std::string_view password, std::int32_t magicNumber);

// The Windows-1252 byte of a Unicode character; "?" for one outside that code page.
unsigned char windows1252Byte(char32_t c);

} // namespace cipher
