#include "cipher/Cipher.hpp"
#include <algorithm>
#include <array>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cipher {
namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where the code page leaves a byte undefined.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr std::size_t BlockSize = 16;

// Each key byte reduced once to a shift of 0-9 for digits and 0-25 for letters, so that the text loop
// needs no division. Entry p belongs to key position p mod L. The table spans whole key periods of at least
// one block, and one block more, so that a block can be read at every position of the period.
class ClassShifts {
public:
    ClassShifts(std::string_view key, detail::Direction direction)
        : m_period(key.size() * ((BlockSize + key.size() - 1) / key.size())), m_digits(m_period + BlockSize),
          m_letters(m_period + BlockSize) {
        for (std::size_t p = 0; p < m_digits.size(); ++p) {
            const unsigned k = static_cast<unsigned char>(key[p % key.size()]);
            unsigned digit = k % 10;
            unsigned letter = k % 26;
            if (direction == detail::Direction::Backward) {
                digit = (10 - digit) % 10;
                letter = (26 - letter) % 26;
            }
            m_digits[p] = static_cast<std::uint8_t>(digit);
            m_letters[p] = static_cast<std::uint8_t>(letter);
        }
    }

    std::size_t period() const { return m_period; }
    const std::uint8_t* digits(std::size_t p) const { return m_digits.data() + p; }
    const std::uint8_t* letters(std::size_t p) const { return m_letters.data() + p; }

private:
    std::size_t m_period;
    std::vector<std::uint8_t> m_digits;
    std::vector<std::uint8_t> m_letters;
};

// A digit or letter moved within its class; every other unit stays.
template <typename CharT> CharT shiftUnit(CharT c, unsigned digitShift, unsigned letterShift) {
    const std::uint32_t u = static_cast<std::make_unsigned_t<CharT>>(c);
    const std::uint32_t digit = u - '0';
    if (digit < 10) {
        const std::uint32_t t = digit + digitShift;
        return static_cast<CharT>('0' + (t >= 10 ? t - 10 : t));
    }
    // Setting bit 5 turns a capital into its small letter and no other unit into a letter.
    const std::uint32_t letter = (u | 0x20) - 'a';
    if (letter < 26) {
        const std::uint32_t t = letter + letterShift;
        return static_cast<CharT>(u - letter + (t >= 26 ? t - 26 : t));
    }
    return c;
}

#if defined(__SSE2__)
__m128i load16(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

void store16(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// shiftUnit for sixteen bytes at once. SSE2 compares bytes only as signed, so "x <= limit" is tested as
// min(x, limit) == x, and "t >= size ? t - size : t" as min(t, t - size), t - size wrapping above t when t < size.
void shiftBlock(const char* in, char* out, const std::uint8_t* digitShifts, const std::uint8_t* letterShifts) {
    const __m128i x = load16(in);

    const __m128i digit = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    __m128i movedDigit = _mm_add_epi8(digit, load16(digitShifts));
    movedDigit = _mm_min_epu8(movedDigit, _mm_sub_epi8(movedDigit, _mm_set1_epi8(10)));

    const __m128i letter = _mm_sub_epi8(_mm_or_si128(x, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter);
    __m128i movedLetter = _mm_add_epi8(letter, load16(letterShifts));
    movedLetter = _mm_min_epu8(movedLetter, _mm_sub_epi8(movedLetter, _mm_set1_epi8(26)));

    const __m128i step = _mm_or_si128(_mm_and_si128(isDigit, _mm_sub_epi8(movedDigit, digit)),
                                      _mm_and_si128(isLetter, _mm_sub_epi8(movedLetter, letter)));
    store16(out, _mm_add_epi8(x, step));
}

// shiftUnit for four code units. Unsigned "u < limit" is the signed compare of both with the top bit flipped;
// the wrap tests may compare as signed, since only lanes that hold a digit or letter are kept.
__m128i shiftQuad(__m128i x, __m128i digitShift, __m128i letterShift) {
    const __m128i topBit = _mm_set1_epi32(std::numeric_limits<std::int32_t>::min());
    const auto below = [topBit](__m128i u, std::int32_t limit) {
        return _mm_cmplt_epi32(_mm_xor_si128(u, topBit),
                               _mm_set1_epi32(std::numeric_limits<std::int32_t>::min() + limit));
    };

    const __m128i digit = _mm_sub_epi32(x, _mm_set1_epi32('0'));
    __m128i movedDigit = _mm_add_epi32(digit, digitShift);
    movedDigit =
        _mm_sub_epi32(movedDigit, _mm_and_si128(_mm_cmpgt_epi32(movedDigit, _mm_set1_epi32(9)), _mm_set1_epi32(10)));

    const __m128i letter = _mm_sub_epi32(_mm_or_si128(x, _mm_set1_epi32(0x20)), _mm_set1_epi32('a'));
    __m128i movedLetter = _mm_add_epi32(letter, letterShift);
    movedLetter =
        _mm_sub_epi32(movedLetter, _mm_and_si128(_mm_cmpgt_epi32(movedLetter, _mm_set1_epi32(25)), _mm_set1_epi32(26)));

    const __m128i step = _mm_or_si128(_mm_and_si128(below(digit, 10), _mm_sub_epi32(movedDigit, digit)),
                                      _mm_and_si128(below(letter, 26), _mm_sub_epi32(movedLetter, letter)));
    return _mm_add_epi32(x, step);
}

// Sixteen code units, so that one block takes the same sixteen shifts as a block of bytes.
void shiftBlock(const char32_t* in, char32_t* out, const std::uint8_t* digitShifts, const std::uint8_t* letterShifts) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i digitShift = load16(digitShifts);
    const __m128i letterShift = load16(letterShifts);
    const __m128i digitLow = _mm_unpacklo_epi8(digitShift, zero);
    const __m128i digitHigh = _mm_unpackhi_epi8(digitShift, zero);
    const __m128i letterLow = _mm_unpacklo_epi8(letterShift, zero);
    const __m128i letterHigh = _mm_unpackhi_epi8(letterShift, zero);
    store16(out, shiftQuad(load16(in), _mm_unpacklo_epi16(digitLow, zero), _mm_unpacklo_epi16(letterLow, zero)));
    store16(out + 4,
            shiftQuad(load16(in + 4), _mm_unpackhi_epi16(digitLow, zero), _mm_unpackhi_epi16(letterLow, zero)));
    store16(out + 8,
            shiftQuad(load16(in + 8), _mm_unpacklo_epi16(digitHigh, zero), _mm_unpacklo_epi16(letterHigh, zero)));
    store16(out + 12,
            shiftQuad(load16(in + 12), _mm_unpackhi_epi16(digitHigh, zero), _mm_unpackhi_epi16(letterHigh, zero)));
}
#endif

// Units at a time that the result grows by: the zero fill and the shifted units then meet the same memory
// while it is still in cache.
constexpr std::size_t Stretch = 1024 * BlockSize;

// Shifts text[0, n) into out; p is the shift table position of text[0] and is left at that of text[n].
template <typename CharT>
void shiftRange(const CharT* in, CharT* out, std::size_t n, const ClassShifts& shifts, std::size_t& p) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + BlockSize <= n; i += BlockSize) {
        shiftBlock(in + i, out + i, shifts.digits(p), shifts.letters(p));
        p += BlockSize;
        if (p >= shifts.period())
            p -= shifts.period();
    }
#endif
    for (; i < n; ++i) {
        out[i] = shiftUnit(in[i], *shifts.digits(p), *shifts.letters(p));
        if (++p == shifts.period())
            p = 0;
    }
}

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

namespace detail {

template <typename CharT>
std::basic_string<CharT> shiftWithKey(std::basic_string_view<CharT> text, std::string_view key, Direction direction) {
    if (key.empty() || text.empty())
        return std::basic_string<CharT>(text);
    const ClassShifts shifts(key, direction);
    std::basic_string<CharT> result;
    result.reserve(text.size());
    std::size_t p = 0;
    for (std::size_t start = 0; start < text.size(); start += Stretch) {
        const std::size_t n = std::min(Stretch, text.size() - start);
        result.resize(start + n);
        shiftRange(text.data() + start, result.data() + start, n, shifts, p);
    }
    return result;
}

template <typename CharT> void shiftInPlace(std::basic_string<CharT>& text, std::string_view key, Direction direction) {
    if (key.empty() || text.empty())
        return;
    const ClassShifts shifts(key, direction);
    std::size_t p = 0;
    // Each block is read before it is written, so input and output may be the same memory.
    shiftRange(text.data(), text.data(), text.size(), shifts, p);
}

template std::string shiftWithKey(std::string_view, std::string_view, Direction);
template std::u32string shiftWithKey(std::u32string_view, std::string_view, Direction);
template void shiftInPlace(std::string&, std::string_view, Direction);
template void shiftInPlace(std::u32string&, std::string_view, Direction);

} // namespace detail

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
