#pragma once
#include <array>

namespace platform {

// A single-byte code page of the Windows (1250 to 1257) or DOS (437, 850) numbering, read into Unicode.
// Bytes below 128 are ASCII in all of them; a byte that a code page leaves undefined reads as the code
// point of the same value, as Windows reads it.
class CodePage {
public:
    // The code page of that number; a number without a table here gives Windows-1252.
    static CodePage byNumber(int number);

    int number() const { return number_; }
    char32_t toUnicode(unsigned char byte) const { return byte < 0x80 ? byte : (*highHalf_)[byte - 0x80]; }

private:
    using HighHalf = std::array<char16_t, 128>;
    CodePage(int number, const HighHalf* highHalf) : number_(number), highHalf_(highHalf) {}

    int number_;
    const HighHalf* highHalf_;
};

} // namespace platform
