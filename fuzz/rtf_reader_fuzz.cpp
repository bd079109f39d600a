#include "platform/text/Rtf.hpp"

#include <cstdint>
#include <cstdlib>

namespace rtf = platform::rtf;

// Reads any input; what it reads must come back unchanged through the writer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::u32string text;
    try {
        text = rtf::readPlainText(input);
    } catch (const rtf::LoadError&) {
        return 0;
    }
    if (text.size() > size)
        std::abort();
    if (rtf::readPlainText(rtf::writeDocument({text}, rtf::Font{})) != text + U"\r\n")
        std::abort();
    return 0;
}
