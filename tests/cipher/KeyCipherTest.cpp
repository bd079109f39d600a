/*
 * Checks the cipher with a caller's key in two ways: against a slow model written here, and
 * against fixed pairs worked out by hand. ruleEncode and ruleDecode are the model; they share
 * byteClass, which decides whether a byte is shifted at all. The broad tests compare the library
 * with the model over many keys and lengths and then undo each result, while the table tests pin
 * single rules, so that a mistake shared by model and library would still show.
 */
#include "cipher/Cipher.hpp"
#include "cipher/CipherTexts.hpp"
#include <gtest/gtest.h>

namespace {

using cipher_test::allBytes;

// A run of codes that a shift wraps round in, both ends included, so its size is last - first + 1.
struct ByteClass {
    int first;
    int last;
};

// The cipher as its rules are stated: one byte at a time, the sum left unreduced and brought back into the
// class by repeated steps of the class size. The library computes the same by other means.
const ByteClass* byteClass(unsigned char c) {
    // The three runs don't overlap, so their order doesn't matter. A byte in none of them gives
    // null, which the callers take as "copy unchanged".
    static const ByteClass classes[] = {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}};
    for (const ByteClass& cls : classes)
        if (c >= cls.first && c <= cls.last)
            return &cls;
    return nullptr;
}

// For "z" and key byte 255 the sum is 122 + 255 = 377; taking off 26 ten times gives 117, "u". The
// key must not be empty, since its size is a divisor.
std::string ruleEncode(std::string_view text, std::string_view key) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Read as unsigned, key byte 0xFF shifts by 255; a signed char would make it -1.
        const int k = static_cast<unsigned char>(key[i % key.size()]);
        int n = c;
        if (const ByteClass* cls = byteClass(c))
            for (n = c + k; n > cls->last;)
                n -= cls->last - cls->first + 1;
        result += static_cast<char>(n);
    }
    return result;
}

// The mirror of ruleEncode: "u" with key byte 255 gives 117 - 255 = -138, and adding 26 ten times
// brings it to 122, "z". n has to be an int, as it goes below zero on the way.
std::string ruleDecode(std::string_view text, std::string_view key) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int k = static_cast<unsigned char>(key[i % key.size()]);
        int n = c;
        if (const ByteClass* cls = byteClass(c))
            for (n = c - k; n < cls->first;)
                n += cls->last - cls->first + 1;
        result += static_cast<char>(n);
    }
    return result;
}

// Passes the text on as a view; the calls that hand over a string of their own go to the library
// directly.
std::string encode(std::string_view text, std::string_view key) {
    return cipher::EncodeWithKey(text, key);
}

std::string decode(std::string_view text, std::string_view key) {
    return cipher::DecodeWithKey(text, key);
}

// Built by length, so that key byte 0 gives a key of one zero byte; a C string would end there and
// leave the key empty.
std::string oneByteKey(int k) {
    return std::string(1, static_cast<char>(k));
}

TEST(KeyCipher, EveryKeyByteOnEveryByteFollowsTheRuleAndRoundTrips) {
    // Every byte value at every offset modulo 16, and a short tail, whatever grouping the implementation uses.
    std::string text;
    // Each round starts one value later. As 256 is a multiple of 16, unshifted rounds would put a
    // value at the same offset modulo 16 every time.
    for (int round = 0; round < 17; ++round)
        for (int b = 0; b < 256; ++b)
            text += static_cast<char>((b + round) % 256);
    // The rounds make 4352 bytes, which is 272 groups of 16; these 7 bytes are left over.
    text += "\x7F\x80z9Z0a";

    for (int k = 0; k < 256; ++k) {
        SCOPED_TRACE(k);
        const std::string key = oneByteKey(k);
        const std::string enciphered = encode(text, key);
        ASSERT_EQ(enciphered, ruleEncode(text, key));
        const std::string deciphered = decode(text, key);
        ASSERT_EQ(deciphered, ruleDecode(text, key));
        ASSERT_EQ(decode(enciphered, key), text);
        // Shifts within a class cancel in either order, so deciphering first and enciphering
        // afterwards must give the text back as well.
        ASSERT_EQ(encode(deciphered, key), text);
    }
}

TEST(KeyCipher, KeysOfEveryShapeFollowTheRule) {
    // The lengths lie on and next to multiples of 16 and include keys longer than the text, of
    // which only the front part is used.
    const std::size_t keyLengths[] = {1, 2, 3, 7, 12, 15, 16, 17, 31, 32, 33, 48, 100, 1000};
    const std::size_t textLengths[] = {1, 15, 16, 17, 47, 100, 1000, 4099, 40009};
    unsigned seed = 1;
    for (std::size_t keyLength : keyLengths)
        for (std::size_t textLength : textLengths) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << ", text " << textLength);
            // The seed moves on before each draw, so no key or text repeats another's random
            // sequence, and a failing pair comes back on the next run.
            const std::string key = cipher_test::randomKey(keyLength, ++seed);
            const std::string text = cipher_test::mixedText(textLength, ++seed);
            const std::string enciphered = encode(text, key);
            ASSERT_EQ(enciphered, ruleEncode(text, key));
            ASSERT_EQ(decode(text, key), ruleDecode(text, key));
            ASSERT_EQ(decode(enciphered, key), text);
            // A text handed over is shifted in its own memory, to the same result.
            ASSERT_EQ(cipher::EncodeWithKey(std::string(text), key), enciphered);
            ASSERT_EQ(cipher::DecodeWithKey(std::string(enciphered), key), text);
            // Where char is signed, bytes above 127 widen to huge values here, not to their own
            // codes. The wide results are therefore compared with each other only, never with the
            // byte results.
            std::u32string wide(text.begin(), text.end());
            const std::u32string wideEnciphered = cipher::EncodeWithKey<char32_t>(wide, key);
            ASSERT_EQ(cipher::EncodeWithKey(std::u32string(wide), key), wideEnciphered);
            ASSERT_EQ(cipher::DecodeWithKey(std::u32string(wideEnciphered), key), wide);
        }
}

struct ShiftCase {
    int keyByte;
    std::string plain;
    std::string enciphered;
};

// Key bytes that are multiples of the class size change nothing: 26 leaves letters alone but moves
// digits by 26 - 20 = 6, while 130 is a multiple of both 26 and 10. With 10, "p" still fits at
// "z", and "q" wraps to "a".
TEST(KeyCipher, ShiftsWithinTheClass) {
    const std::string digits = "0123456789";
    const std::string smalls = "abcdefghijklmnopqrstuvwxyz";
    const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const ShiftCase cases[] = {
        // The sum is not reduced modulo 256 before wrapping in the class.
        {255, "z", "u"},
        {255, "9", "4"},
        {255, "Z", "U"},
        {1, "9z0Za", "0a1Ab"},
        {0, allBytes(), allBytes()},
        {130, allBytes(), allBytes()},
        {26, smalls + capitals, smalls + capitals},
        {26, digits, "6789012345"},
        {10, digits, digits},
        {10, "abcpqz ABCPQZ", "klmzaj KLMZAJ"},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.keyByte);
        EXPECT_EQ(encode(c.plain, oneByteKey(c.keyByte)), c.enciphered);
        EXPECT_EQ(decode(c.enciphered, oneByteKey(c.keyByte)), c.plain);
    }
}

// Units outside the classes are copied but still count: in the third last unit-by-unit sense, "z"
// after two high bytes stands third, meets key byte 3 and becomes "c".
TEST(KeyCipher, EveryUnitUsesUpAKeyPosition) {
    const std::string key = "\x01\x02\x03\x04";
    // Two results are split into two literals because a hex escape swallows all hex digits after
    // it, so the "c" or "d" would become part of the number. Texts with a zero byte give their
    // length, or they would end there.
    const struct {
        std::string plain;
        std::string enciphered;
    } cases[] = {
        {"ab", "bd"},
        // The letter after CR LF takes the key byte two positions further on.
        {"a\r\nb", "b\r\nf"},
        {std::string("\0a", 2), std::string("\0c", 2)},
        {"\xE9\x80z", "\xE9\x80"
                      "c"},
        // A key shorter than the text starts again at its first byte.
        {"aaaaaaaaa", "bcdebcdeb"},
        {"0-9.Z!\xFFz", "1-2.A!\xFF"
                        "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.plain, key), c.enciphered);
        EXPECT_EQ(decode(c.enciphered, key), c.plain);
    }
}

TEST(KeyCipher, EmptyTextGivesEmptyResult) {
    EXPECT_EQ(encode("", "\x05"), "");
    EXPECT_EQ(decode("", "\x05"), "");
    EXPECT_EQ(cipher::EncodeWithKey(std::u32string_view(), "\x05"), U"");
    EXPECT_EQ(cipher::DecodeWithKey(std::u32string_view(), "\x05"), U"");
}

} // namespace
