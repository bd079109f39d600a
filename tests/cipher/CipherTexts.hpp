#pragma once
#include <cstddef>
#include <random>
#include <string>

namespace cipher_test {

// Every byte value once, in order.
inline std::string allBytes() {
    std::string bytes(256, '\0');
    for (std::size_t b = 0; b < bytes.size(); ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

// Text of the given length drawn mostly from letters, digits, blanks and line breaks, and now and then from
// any byte value, so that every class meets every key position.
inline std::string mixedText(std::size_t length, unsigned seed) {
    static const std::string common = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,\r\n";
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, common.size() + 31);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string text(length, '\0');
    for (char& c : text) {
        const std::size_t i = pick(random);
        c = i < common.size() ? common[i] : static_cast<char>(anyByte(random));
    }
    return text;
}

// A key of the given length with every byte value possible, 0 included.
inline std::string randomKey(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string key(length, '\0');
    for (char& c : key)
        c = static_cast<char>(anyByte(random));
    return key;
}

} // namespace cipher_test
