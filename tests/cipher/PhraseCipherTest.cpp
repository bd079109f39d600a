/*
 * Checks the cipher whose key is the fixed KeyPhrase. The phrase character at a unit's position,
 * counted round and round, sets the shift, and the tests split by its kind: at a blank, digits and
 * letters drop 32 codes and leave their class; at a letter, they wrap within it. Most tests reach
 * a chosen position through encodeAt, which fills the places before it.
 */
#include "cipher/Cipher.hpp"
#include "cipher/CipherTexts.hpp"
#include <cctype>
#include <gtest/gtest.h>
#include <vector>

namespace {

using cipher::KeyPhrase;

std::string encode(std::string_view text) {
    return cipher::EncodeWithPhrase(text);
}

// The result for unit c standing at phrase position j (counted from 0).
unsigned char encodeAt(std::size_t j, char c) {
    // The dashes only use up positions. The result is read as unsigned so that it compares as a
    // code from 0 to 255.
    return static_cast<unsigned char>(encode(std::string(j, '-') + c)[j]);
}

std::vector<std::size_t> blankPositions() {
    std::vector<std::size_t> blanks;
    for (std::size_t j = 0; j < KeyPhrase.size(); ++j)
        if (KeyPhrase[j] == ' ')
            blanks.push_back(j);
    return blanks;
}

// A blank is code 32, and 32 - 64 gives the shift of -32, applied without wrapping: "0" goes from
// 48 to 16, "A" from 65 to 33, which is "!".
TEST(PhraseCipher, AtABlankDigitsAndLettersMove32CodesDown) {
    const struct {
        char plain;
        unsigned char enciphered;
    } cases[] = {
        {'0', 16},  {'9', 25},  {'A', '!'}, {'O', '/'}, {'P', '0'},
        {'Y', '9'}, {'Z', ':'}, {'a', 'A'}, {'m', 'M'}, {'z', 'Z'},
    };
    // Fixes the number of blanks first; with an empty list the loop below would pass without
    // testing anything.
    ASSERT_EQ(blankPositions().size(), 6u);
    for (std::size_t j : blankPositions())
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "position " << j << ", unit " << c.plain);
            EXPECT_EQ(encodeAt(j, c.plain), c.enciphered);
        }
    // So a capital and the punctuation mark copied unchanged at that position give the same byte.
    const std::size_t blank = blankPositions().front();
    EXPECT_EQ(encodeAt(blank, 'A'), encodeAt(blank, '!'));
}

TEST(PhraseCipher, AtALetterOfThePhraseUnitsStayInTheirClass) {
    const struct {
        char first;
        int size;
    } classes[] = {{'0', 10}, {'A', 26}, {'a', 26}};
    for (std::size_t j = 0; j < KeyPhrase.size(); ++j) {
        if (KeyPhrase[j] == ' ')
            continue;
        // "A" shifts by 1, "B" by 2 and so on. A phrase letter "C" would take "y", offset 24, to
        // (24 + 3) % 26 = 1, which is "b".
        const int shift = KeyPhrase[j] - 64;
        for (const auto& cls : classes)
            for (int offset = 0; offset < cls.size; ++offset) {
                const char c = static_cast<char>(cls.first + offset);
                SCOPED_TRACE(testing::Message() << "position " << j << ", unit " << c);
                EXPECT_EQ(encodeAt(j, c), cls.first + (offset + shift) % cls.size);
            }
    }
}

TEST(PhraseCipher, OtherUnitsStayUnchangedAtEveryPosition) {
    std::string others;
    // The cast is needed because isalnum is undefined for negative values, which bytes above 127
    // have where char is signed.
    for (char c : cipher_test::allBytes())
        if (!std::isalnum(static_cast<unsigned char>(c)))
            others += c;
    // Starting once from each phrase position lets every one of these units meet every phrase
    // character.
    for (std::size_t j = 0; j < KeyPhrase.size(); ++j) {
        const std::string text = std::string(j, '-') + others;
        EXPECT_EQ(encode(text), text) << "from position " << j;
    }
}

TEST(PhraseCipher, The42ndUnitMeetsThePhrasesFirstCharacterAgain) {
    // The line is exactly as long as the phrase, so each full copy must encipher like the first,
    // and the five units at the end like the start of a line.
    const std::string line = cipher_test::mixedText(KeyPhrase.size(), 42);
    const std::string enciphered = encode(line + line + line.substr(0, 5));
    ASSERT_EQ(enciphered.size(), 2 * line.size() + 5);
    EXPECT_EQ(enciphered.substr(0, line.size()), encode(line));
    EXPECT_EQ(enciphered.substr(line.size(), line.size()), encode(line));
    EXPECT_EQ(enciphered.substr(2 * line.size()), encode(line.substr(0, 5)));
}

TEST(PhraseCipher, EmptyTextGivesEmptyResult) {
    EXPECT_EQ(encode(""), "");
    EXPECT_EQ(cipher::EncodeWithPhrase(std::u32string_view()), U"");
}

} // namespace
