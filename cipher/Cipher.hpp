#pragma once
#include "cipher/KeyPhrase.hpp"
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

enum class Direction { Forward, Backward };

// Moves each digit and letter within its class by its key byte, forward to encipher and backward to
// decipher; every unit uses up one key position. Defined for char and char32_t.
template <typename CharT>
std::basic_string<CharT> shiftWithKey(std::basic_string_view<CharT> text, std::string_view key, Direction direction);
// The same, in the text's own memory.
template <typename CharT> void shiftInPlace(std::basic_string<CharT>& text, std::string_view key, Direction direction);

} // namespace detail

// Enciphers with the built-in key phrase. Not one-to-one: at a blank of the phrase a unit moves 32 codes
// down and leaves its class.
template <typename CharT> std::basic_string<CharT> EncodeWithPhrase(std::basic_string_view<CharT> text) {
    std::basic_string<CharT> result(text);
    std::size_t j = 0;
    for (CharT& c : result) {
        if (const detail::CharClass* cls = detail::classOf(c)) {
            // Only a value above the class wraps; the blank's shift of -32 is left below it.
            int n = static_cast<int>(c) + static_cast<unsigned char>(KeyPhrase[j]) - 64;
            while (n > cls->last)
                n -= cls->size();
            c = static_cast<CharT>(n);
        }
        if (++j == KeyPhrase.size())
            j = 0;
    }
    return result;
}

// Shifts each digit and letter forward within its class by the key byte; the sum is not reduced modulo
// 256 first, so key byte 255 turns "z" into "u". An empty key leaves the text as it is.
template <typename CharT>
std::basic_string<CharT> EncodeWithKey(std::basic_string_view<CharT> text, std::string_view key) {
    return detail::shiftWithKey(text, key, detail::Direction::Forward);
}

// The exact inverse of EncodeWithKey for the same key.
template <typename CharT>
std::basic_string<CharT> DecodeWithKey(std::basic_string_view<CharT> text, std::string_view key) {
    return detail::shiftWithKey(text, key, detail::Direction::Backward);
}

// A text handed over (a temporary) is shifted in its own memory: the result is the same, without a copy.
template <typename CharT>
std::basic_string<CharT> EncodeWithKey(std::basic_string<CharT>&& text, std::string_view key) {
    detail::shiftInPlace(text, key, detail::Direction::Forward);
    return std::move(text);
}
template <typename CharT>
std::basic_string<CharT> DecodeWithKey(std::basic_string<CharT>&& text, std::string_view key) {
    detail::shiftInPlace(text, key, detail::Direction::Backward);
    return std::move(text);
}

// Key byte i = (P[i] + N * (i-1)!) mod 256; as long as the password. A password unit is taken as its
// byte in the Windows-1252 code page, so a password typed on either platform gives the same key.
std::string MakeSessionKey(std::u32string_view password, std::int32_t magicNumber);
std::string MakeSessionKey(std::string_view password, std::int32_t magicNumber);

// The Windows-1252 byte of a Unicode character; "?" for one outside that code page.
unsigned char windows1252Byte(char32_t c);

} // namespace cipher
