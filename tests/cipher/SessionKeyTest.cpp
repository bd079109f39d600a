/*
 * Checks how a password and a signed number make a session key of the password's length. Each key
 * byte is the password byte plus the number times a factorial, modulo 256. The first test
 * recomputes this from a table of factors; the others check what follows from it, such as which
 * bytes the number can change, and that a Unicode password is first turned into bytes.
 */
#include "cipher/Cipher.hpp"
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

using cipher::MakeSessionKey;

std::string makeKey(std::string_view password, std::int32_t magicNumber) {
    return MakeSessionKey(password, magicNumber);
}

// Bytes 0 and above 127 included; longer than the eleven bytes the Magic N° can reach.
const std::string Password("Sp\0t\xE9 \xFF"
                           "9zAqwertyuiop",
                           20);

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

TEST(SessionKey, KeyByteIsPasswordBytePlusMagicNumberTimesFactorial) {
    // (i - 1)! mod 256 for i = 1 to 11; 0 from then on.
    const int factors[] = {1, 1, 2, 6, 24, 120, 208, 176, 128, 128, 0};
    // The remainders are written out because % keeps the sign: -257 % 256 is -1 in C++, where the
    // key needs 255.
    const struct {
        std::int32_t magicNumber;
        int modulo256;
    } cases[] = {
        {0, 0},     {1, 1},      {2, 2},          {3, 3},        {127, 127},      {128, 128},
        {255, 255}, {256, 0},    {257, 1},        {-1, 255},     {-2, 254},       {-255, 1},
        {-256, 0},  {-257, 255}, {Int32Max, 255}, {Int32Min, 0}, {123456789, 21}, {-987654321, 79},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magicNumber);
        const std::string key = makeKey(Password, c.magicNumber);
        ASSERT_EQ(key.size(), Password.size());
        for (std::size_t i = 0; i < key.size(); ++i) {
            const int factor = i < std::size(factors) ? factors[i] : 0;
            // For number 3 the fifth byte, 0xE9 or 233, gets 3 * 24 = 72 added: 305 % 256 = 49.
            const int expected = (static_cast<unsigned char>(Password[i]) + c.modulo256 * factor) % 256;
            EXPECT_EQ(static_cast<unsigned char>(key[i]), expected) << "byte " << i + 1;
        }
    }
}

TEST(SessionKey, WhatTheMagicNumberChanges) {
    EXPECT_EQ(makeKey(Password, 0), Password);
    // The values near the limits leave room for the n + 256 and n - 256000 below, since signed
    // overflow is undefined.
    for (std::int32_t n : {1, 2, 77, 128, 1000, -3, -1000, Int32Max - 300, Int32Min + 300000}) {
        SCOPED_TRACE(n);
        const std::string key = makeKey(Password, n);
        EXPECT_EQ(makeKey(Password, n + 256), key);
        EXPECT_EQ(makeKey(Password, n - 256 * 1000), key);
        // From the eleventh byte on the password shows through: 10! = 3628800 is a multiple of
        // 256, and so are all later factorials.
        EXPECT_EQ(key.substr(10), Password.substr(10));
        // The ninth and tenth factors are both 128 modulo 256, so just the lowest bit of n counts
        // here: an odd n adds 128, an even one nothing.
        for (std::size_t i : {8u, 9u}) {
            const int difference =
                (static_cast<unsigned char>(key[i]) - static_cast<unsigned char>(Password[i]) + 256) % 256;
            EXPECT_EQ(difference, n % 2 == 0 ? 0 : 128) << "byte " << i + 1;
        }
        // A change by 128 reaches only the first two bytes, each by 128.
        std::string shiftedBy128 = key;
        // Flipping the top bit is the same as adding 128 modulo 256. From the third byte on the
        // factors are even, and 128 times an even number vanishes.
        shiftedBy128[0] = static_cast<char>(shiftedBy128[0] ^ 0x80);
        shiftedBy128[1] = static_cast<char>(shiftedBy128[1] ^ 0x80);
        EXPECT_EQ(makeKey(Password, n + 128), shiftedBy128);
    }
    // A negative number counts as its two's complement.
    EXPECT_EQ(makeKey(Password, -1), makeKey(Password, 255));
    // The lowest number has a zero low byte, so it acts like 0.
    EXPECT_EQ(makeKey(Password, Int32Min), makeKey(Password, 0));
}

TEST(SessionKey, KeyByteCanBeZeroAndKeyKeepsItsLength) {
    // 1 + 255 = 256 gives 0 in the first two bytes, and 1 + 2 * 255 = 511 gives 255 in the third.
    // The expected string needs its length, as it starts with zero bytes.
    const std::string key = makeKey("\x01\x01\x01", 255);
    EXPECT_EQ(key, std::string("\0\0\xFF", 3));
}

TEST(SessionKey, EmptyPasswordGivesEmptyKey) {
    EXPECT_EQ(makeKey("", 12345), "");
    EXPECT_EQ(MakeSessionKey(std::u32string_view(), 12345), "");
}

TEST(SessionKey, UnicodePasswordCountsAsItsWindows1252Bytes) {
    // With 0 the key is the converted password itself, which shows the conversion alone; the other
    // numbers show that the shift works on the converted bytes.
    for (std::int32_t n : {0, 1, -7, 1987}) {
        EXPECT_EQ(MakeSessionKey(std::u32string_view(U"Sp\u00E9\u20AC\u0178z9"), n), makeKey("Sp\xE9\x80\x9Fz9", n));
        // A character beyond the code page counts as "?".
        EXPECT_EQ(MakeSessionKey(std::u32string_view(U"a\u4E2Db"), n), makeKey("a?b", n));
    }
}

} // namespace
