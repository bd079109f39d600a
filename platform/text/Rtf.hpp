#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Page files are RTF documents. The writer is small and strict; the reader takes the plain text of the
// RTF that common word processors and rich-edit controls write. Neither needs Qt.
namespace platform::rtf {

struct Font {
    std::string name = "Arial";
    int pointSizeHalf = 18; // in half points: 9 pt
    bool bold = true;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t rgb = 0; // 0xRRGGBB
    int charset = 0;       // \fcharset of the font table
};

// One RTF document in code page 1252: font table, colour table, then every line in that font, each
// closed by \par. Characters of Windows-1252 above 127 are written as \'xx, all others beyond ASCII as
// \uN? (surrogate pairs beyond the BMP); with a charset other than 0 (ANSI) or 1 (default), whose code
// page readers would take \'xx in, every character beyond ASCII is written as \uN?. A code unit that is
// no Unicode character is written as U+FFFD.
std::string writeDocument(const std::vector<std::u32string>& lines, const Font& font);
// The same document for a text that holds CR LF after each line.
std::string writePageText(std::u32string_view text, const Font& font);

// Content that is RTF but cannot be read: groups nested deeper than any word processor writes.
class LoadError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// The plain text of a document, CR LF after each paragraph (\par, and also \line, \sect, \page and \row),
// so the lines of writeDocument come back each followed by CR LF. \'xx is read in the code page of the
// current font's \fcharset or \cpg, else in the document's \ansicpg; a code page without a table here
// reads as 1252. A document cut short or with a group left open gives the text read so far (a control
// word cut off by the end is dropped); the text ends where the outermost group closes.
//
// Input that does not begin with "{\rtf" is not RTF and comes back as it stands, line breaks untouched:
// decoded as UTF-8 when it is valid UTF-8 (a leading byte-order mark dropped), else as Windows-1252.
//
// Time and memory are linear in the size of the input; the text has no more characters than the input
// has bytes.
// Throws LoadError("Failed to Load Stream") for groups nested deeper than MaxGroupDepth.
std::u32string readPlainText(std::string_view document);

inline constexpr std::size_t MaxGroupDepth = 10000;

} // namespace platform::rtf
