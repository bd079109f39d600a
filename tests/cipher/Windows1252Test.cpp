/*
 * Checks that Unicode text is treated as its Windows-1252 bytes. toUnicode, built on the table
 * here, and toBytes, built on the library's windows1252Byte, carry texts between the two forms.
 * The first tests check single characters, which the later ones rely on; those encipher the same
 * text in both forms and expect matching results. Characters outside the code page must come
 * through unchanged while still using up a key position.
 */
#include "cipher/Cipher.hpp"
#include "cipher/CipherTexts.hpp"
#include <gtest/gtest.h>
#include <map>

namespace {

// The code page's characters at 0x80 to 0x9F; every other byte is its own code point.
const std::map<unsigned char, char32_t> HighCharacters = {
    {0x80, U'\u20AC'}, {0x82, U'\u201A'}, {0x83, U'\u0192'}, {0x84, U'\u201E'}, {0x85, U'\u2026'}, {0x86, U'\u2020'},
    {0x87, U'\u2021'}, {0x88, U'\u02C6'}, {0x89, U'\u2030'}, {0x8A, U'\u0160'}, {0x8B, U'\u2039'}, {0x8C, U'\u0152'},
    {0x8E, U'\u017D'}, {0x91, U'\u2018'}, {0x92, U'\u2019'}, {0x93, U'\u201C'}, {0x94, U'\u201D'}, {0x95, U'\u2022'},
    {0x96, U'\u2013'}, {0x97, U'\u2014'}, {0x98, U'\u02DC'}, {0x99, U'\u2122'}, {0x9A, U'\u0161'}, {0x9B, U'\u203A'},
    {0x9C, U'\u0153'}, {0x9E, U'\u017E'}, {0x9F, U'\u0178'},
};

// The five bytes from 0x80 to 0x9F that have no entry, such as 0x81, stand for the code point of
// the same number.
char32_t characterOf(char byte) {
    // As a signed char, 0x80 would be negative and widen to a huge code point.
    const auto b = static_cast<unsigned char>(byte);
    const auto high = HighCharacters.find(b);
    return high == HighCharacters.end() ? char32_t{b} : high->second;
}

std::u32string toUnicode(std::string_view bytes) {
    std::u32string text;
    for (char b : bytes)
        text += characterOf(b);
    return text;
}

// Undoes toUnicode, but loses whatever lies outside the code page, as such characters all become
// "?".
std::string toBytes(std::u32string_view text) {
    std::string bytes;
    for (char32_t c : text)
        bytes += static_cast<char>(cipher::windows1252Byte(c));
    return bytes;
}

TEST(Windows1252, EveryByteComesBackFromItsCharacter) {
    for (char b : cipher_test::allBytes())
        EXPECT_EQ(cipher::windows1252Byte(characterOf(b)), static_cast<unsigned char>(b))
            << "byte " << int{static_cast<unsigned char>(b)};
}

TEST(Windows1252, CharacterOutsideTheCodePageIsAQuestionMark) {
    // U+0080 is not in the code page: its byte stands for the euro sign.
    for (char32_t c : {U'\u0080', U'\u0100', U'\u4E2D', U'\uFFFD', U'\U0010FFFF'})
        EXPECT_EQ(cipher::windows1252Byte(c), '?') << std::hex << static_cast<std::uint32_t>(c);
}

TEST(Windows1252, TextEnciphersAsItsBytesDo) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal, including the zero byte in it; a plain C string would
    // stop there.
    const std::string texts[] = {
        "Caf\xE9 au lait, 3 \x80 le matin.\r\n\x01\x1F\x7F\x00\x85 \x93Quoted\x94 \xFFnd 1252!"s,
        cipher_test::allBytes() + cipher_test::allBytes() + "tail",
        cipher_test::mixedText(1001, 7),
        cipher_test::mixedText(40009, 8),
    };
    for (std::size_t keyLength : {1u, 5u, 12u, 16u, 17u, 40u})
        for (const std::string& bytes : texts) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << ", text " << bytes.size());
            // The key length doubles as the seed, so each length has one fixed key for all the
            // texts.
            const std::string key = cipher_test::randomKey(keyLength, static_cast<unsigned>(keyLength));
            const std::u32string text = toUnicode(bytes);
            // Stops here if the conversion itself loses something, as the comparisons below would
            // then say nothing about the ciphers.
            ASSERT_EQ(toBytes(text), bytes);
            // Both ways round must meet: encipher the characters and convert, or encipher the
            // bytes directly. The explicit template argument lets the string convert to a view.
            EXPECT_EQ(toBytes(cipher::EncodeWithKey<char32_t>(text, key)), cipher::EncodeWithKey<char>(bytes, key));
            EXPECT_EQ(toBytes(cipher::DecodeWithKey<char32_t>(text, key)), cipher::DecodeWithKey<char>(bytes, key));
            EXPECT_EQ(toBytes(cipher::EncodeWithPhrase<char32_t>(text)), cipher::EncodeWithPhrase<char>(bytes));
        }
}

// Catches a cipher that looks only at the low byte: U+0141 ends in 0x41, the code of "A", and
// would be shifted by mistake.
TEST(Windows1252, CharactersBeyondTheCodePageKeepTheirPlace) {
    // Code units whose low byte is an ASCII digit or letter, and some outside Unicode altogether.
    const std::u32string beyond = {U'\u4E2D', U'\u0141',     U'\u0161',          U'\u0130',
                                   U'\uFF41', U'\U0001F600', char32_t{0x110041}, char32_t{0xFFFFFF7A}};
    std::u32string text;
    std::string standIn;
    // Each character follows four ordinary units, so blocks are 5 long. As 5 and the key length 7
    // have no common factor, the 40 blocks bring each kind of place to every key position.
    for (int round = 0; round < 5; ++round)
        for (char32_t c : beyond) {
            text += U"Zz9 ";
            text += c;
            // "#" is neither digit nor letter, so it is copied unchanged and uses up one key
            // position, just as the character it stands for should.
            standIn += "Zz9 #";
        }
    const std::string key = cipher_test::randomKey(7, 3);

    // The result is the byte text's with each "#" put back as the character it stood for.
    const auto expected = [&](const std::string& enciphered) {
        // The places are looked up in standIn, which is as long as text and the result, so one
        // index serves all three.
        std::u32string result = toUnicode(enciphered);
        for (std::size_t i = 0; i < result.size(); ++i)
            if (standIn[i] == '#')
                result[i] = text[i];
        return result;
    };
    EXPECT_EQ(cipher::EncodeWithKey<char32_t>(text, key), expected(cipher::EncodeWithKey<char>(standIn, key)));
    EXPECT_EQ(cipher::DecodeWithKey<char32_t>(text, key), expected(cipher::DecodeWithKey<char>(standIn, key)));
    EXPECT_EQ(cipher::EncodeWithPhrase<char32_t>(text), expected(cipher::EncodeWithPhrase<char>(standIn)));
}

} // namespace
