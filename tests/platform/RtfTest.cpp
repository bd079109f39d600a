/*
 * Checks an RTF writer and reader against each other, against literal documents, against fixture
 * files, against damaged input and, where it is installed, against unrtf. In the round trips,
 * lines of UTF-32 text go through rtf::writeDocument to a byte string and through
 * rtf::readPlainText back to one page text, in which CR LF closes a line. The parameterised suites
 * keep their inputs in tables of named cases and share one short test body per suite; the reader
 * suite is instantiated with several tables. Text comparisons go through show, so both sides are
 * compared as printable ASCII.
 */
#include "platform/text/Rtf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace rtf = platform::rtf;
namespace fs = std::filesystem;

namespace {

// RTF_FIXTURE_DIR is a macro that the build has to define as a path string.
const fs::path FixtureDir = RTF_FIXTURE_DIR;

// Opened in binary mode so that CR, LF and high bytes reach the reader unaltered. A file that
// cannot be opened throws, so a missing fixture fails its test instead of being compared as an
// empty document.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is replaced whole. The stream closes on return, so a program started afterwards
// finds the content on disk.
void writeFile(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The page text of a list of lines: each followed by CR LF.
std::u32string pageText(const std::vector<std::u32string>& lines) {
    // No lines give an empty text, while one empty line gives "\r\n", so the two pages stay
    // distinct.
    std::u32string text;
    for (const auto& line : lines)
        text += line + U"\r\n";
    return text;
}

// Readable failure messages for u32 strings.
std::string show(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // %04X sets a minimum width: U+00E9 prints as <U+00E9> and U+1F600 as <U+1F600>. Even
            // an eight-digit value takes 12 characters and the terminator, which fits in 16.
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "<U+%04X>", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// Compares the rendered strings, so a mismatch in a line break or an invisible character shows up
// as its code point in the failure message.
#define EXPECT_TEXT_EQ(actual, expected) EXPECT_EQ(show(actual), show(expected))

struct LinesCase {
    // Becomes part of the test's name, so it has to be unique within the table and made of
    // characters GoogleTest accepts there.
    const char* name;
    std::vector<std::u32string> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name as the parameter
// instead of a dump of its bytes.
void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<LinesCase>& pageCases() {
    // The control character case passes its length, 16, because the literal holds a null: without
    // it the string would end after "nul". The last case is long and full of escapes, so that any
    // line breaking or buffering in the writer would meet them at many offsets.
    static const std::vector<LinesCase> cases = {
        {"EmptyPage", {}},
        {"OneEmptyLine", {U""}},
        {"Ascii", {U"12 14 2002", U"10:42:07", U"Gur dhvpx oebja sbk whzcf bire gur ynml qbt."}},
        {"Windows1252High", {U"caf\u00E9 cr\u00E8me \u20AC 5", U"\u0153uvre \u00AB\u00BB \u2014 \u2122 \u00FF\u00A0"}},
        {"BeyondWindows1252", {U"\u4E2D\u6587 \u041F\u0440\u0438", U"\U0001F600 smile \U0001F1EB\U0001F1F7"}},
        {"BracesAndBackslashes", {U"{a} \\b\\ }{", U"\\par \\'e9 \\u233? {\\rtf1}"}},
        {"ControlCharacters", {U"a\tb", U"\t", std::u32string(U"nul\0x bell\a del\x7F", 16), U"c1\u0080\u0081\u009F"}},
        {"EmptyLinesBetween", {U"", U"top", U"", U"", U"bottom", U""}},
        {"Spacing", {U" lead", U"trail ", U"  ", U"?"}},
        {"LongLinesWithEscapesAcrossThem",
         {std::u32string(700, U'w') + U"{\u00E9}" + std::u32string(300, U'x'),
          [] {
              std::u32string line;
              // The test for 7 comes first, so i = 35 gives the ideograph and not the brace. The
              // steps add one or two characters each, which shifts the escapes against any fixed
              // column; the line ends up 1012 characters long.
              for (int i = 0; i < 600; ++i)
                  line += i % 7 == 0 ? U"\u4E2D" : i % 5 == 0 ? U"{" : U"ab";
              return line;
          }()}},
    };
    return cases;
}

class RtfRoundTrip : public ::testing::TestWithParam<LinesCase> {};

TEST_P(RtfRoundTrip, ReadsBackThePageTextExactly) {
    const auto& lines = GetParam().lines;
    const std::string document = rtf::writeDocument(lines, rtf::Font{});
    EXPECT_TEXT_EQ(rtf::readPlainText(document), pageText(lines));
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison.
    EXPECT_TRUE(std::ranges::all_of(document, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "the document holds bytes beyond ASCII";
    // The page text ends with CR LF, and that last break must close the last line rather than open
    // another empty one, or the two documents would differ.
    EXPECT_EQ(rtf::writePageText(pageText(lines), rtf::Font{}), document) << "the same lines as one page text";
}

INSTANTIATE_TEST_SUITE_P(Pages, RtfRoundTrip, ::testing::ValuesIn(pageCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RtfWriter, WritesTheDocumentInTheFontOfThePage) {
    const std::string expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                                 "{\\colortbl ;\\red0\\green0\\blue0;}\r\n"
                                 "\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs18 Caf\\'e9 \\{x\\}\\par\r\n"
                                 "\\u20013?\\u-10179?\\u-8704?\\par\r\n"
                                 "}\r\n";
    EXPECT_EQ(rtf::writeDocument({U"Caf\u00E9 {x}", U"\u4E2D\U0001F600"}, rtf::Font{}), expected);
}

TEST(RtfWriter, WritesEveryFontAttribute) {
    rtf::Font font;
    // A semicolon ends an entry of the font table, so the writer has to leave it out of the name.
    font.name = "Liberation Sans; Narrow";
    font.pointSizeHalf = 25;
    font.bold = false;
    font.italic = true;
    font.underline = true;
    font.strikeOut = true;
    // Red is the high byte: 0x10, 0x20 and 0x30 come out as 16, 32 and 48.
    font.rgb = 0x102030;
    const std::string document = rtf::writeDocument({U"x"}, font);
    EXPECT_NE(document.find("{\\f0\\fnil\\fcharset0 Liberation Sans Narrow;}"), std::string::npos) << document;
    EXPECT_NE(document.find("{\\colortbl ;\\red16\\green32\\blue48;}"), std::string::npos) << document;
    // The run from \cf1 straight to \i also proves that no \b is written when bold is off.
    EXPECT_NE(document.find("\\pard\\cf1\\i\\ul\\strike\\f0\\fs25 x\\par"), std::string::npos) << document;
}

TEST(RtfWriter, UsesUnicodeEscapesWhenTheFontHasAnotherCharset) {
    rtf::Font font;
    font.charset = 204;
    const std::vector<std::u32string> lines = {U"caf\u00E9 \u20AC \u041F"};
    const std::string document = rtf::writeDocument(lines, font);
    EXPECT_EQ(document.find("\\'"), std::string::npos) << document;
    EXPECT_TEXT_EQ(rtf::readPlainText(document), pageText(lines));
}

TEST(RtfWriter, WritesNonCharactersAsReplacementCharacter) {
    const std::u32string invalid = {U'a', char32_t{0xD800}, U'b', char32_t{0xDFFF}, char32_t{0x110000}};
    EXPECT_TEXT_EQ(rtf::readPlainText(rtf::writeDocument({invalid}, rtf::Font{})), U"a\uFFFDb\uFFFD\uFFFD\r\n");
}

// Lines of random characters from every range that a page can hold.
TEST(RtfRoundTrip, RandomLines) {
    // The seed is fixed, so a failing run can be repeated with the same lines.
    std::mt19937 random(20240305);
    const std::array<std::pair<char32_t, char32_t>, 5> ranges = {
        {{0x00, 0x7F}, {0x80, 0xFF}, {0x100, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}}};
    std::vector<std::u32string> lines(300);
    for (auto& line : lines) {
        const std::size_t length = random() % 40;
        for (std::size_t i = 0; i < length; ++i) {
            // The range is drawn before the character, so the 128 ASCII values come up as often as
            // the million beyond the basic plane. The surrogates from D800 to DFFF are left out,
            // since they would come back as U+FFFD.
            const auto& [low, high] = ranges[random() % ranges.size()];
            // The + 1 makes the upper bound reachable: for 0x00 to 0x7F the remainder is taken by
            // 128.
            line += static_cast<char32_t>(low + random() % (high - low + 1));
        }
    }
    EXPECT_TEXT_EQ(rtf::readPlainText(rtf::writeDocument(lines, rtf::Font{})), pageText(lines));
}

// ---- A reader that is not ours ----------------------------------------------------------------------------

// Runs unrtf with its text output, told to print characters beyond ASCII as &#N;, and returns its lines.
std::vector<std::u32string> readWithUnrtf(const fs::path& document, const fs::path& work) {
    const fs::path confDir = work / "conf";
    fs::create_directories(confDir);
    // The file name matches -t plain in the command below, and -P names its directory. The
    // installed text configuration is kept and the added entries come after it.
    writeFile(confDir / "plain.conf",
              readFile("/usr/share/unrtf/text.conf") + "unisymbol_print\n\t&#%;\nutf8_encoding\n\t\n");
    const fs::path output = work / "out.txt";
    const std::string command = "unrtf -P '" + confDir.string() + "' -t plain '" + document.string() + "' > '" +
                                output.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("unrtf failed");
    const std::string text = readFile(output);
    const std::string bodyMark = "-----------------\n";
    // The text before this rule is unrtf's own heading; the document's lines start after it.
    const std::size_t body = text.find(bodyMark);
    if (body == std::string::npos)
        throw std::runtime_error("no body in unrtf output");

    // Starts with one empty line so that lines.back() is valid from the first character on.
    std::vector<std::u32string> lines(1);
    // Zero means that no high half is waiting, which works because a high half is at least 0xD800.
    char32_t highSurrogate = 0;
    for (std::size_t i = body + bodyMark.size(); i < text.size(); ++i) {
        char32_t c = static_cast<unsigned char>(text[i]);
        // For "&#233;" the digits lie between i + 2 and the semicolon. Setting i to the semicolon
        // lets the loop's ++i step past it. An ampersand without # stays an ordinary character.
        if (c == '&' && text.compare(i, 2, "&#") == 0) {
            const std::size_t end = text.find(';', i);
            c = static_cast<char32_t>(std::stoul(text.substr(i + 2, end - i - 2)));
            i = end;
        }
        // unrtf prints each UTF-16 unit of a pair on its own.
        if (c >= 0xD800 && c <= 0xDBFF) {
            highSurrogate = c;
            continue;
        }
        // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate != 0)
            c = 0x10000 + ((highSurrogate - 0xD800) << 10) + (c - 0xDC00);
        // Cleared after any unit other than a high half, so that a low half further on cannot join
        // an old one.
        highSurrogate = 0;
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    // A closing newline has opened one more line that holds nothing: "a\nb\n" gives a, b and an
    // empty line, and the last is dropped here.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

TEST(RtfWriter, AnotherReaderReadsTheSameLines) {
    if (std::system("command -v unrtf > /dev/null 2>&1") != 0 || !fs::exists("/usr/share/unrtf/text.conf"))
        GTEST_SKIP() << "unrtf is not installed";
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path work = fs::temp_directory_path() / ("rtf_test_unrtf_" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::vector<std::u32string> lines = {
        U"12 14 2002",
        U"Gur dhvpx oebja sbk",
        U"",
        U"caf\u00E9 cr\u00E8me \u20AC \u0153 \u00FF",
        U"\u4E2D\u6587 \u041F\u0440\u0438 \U0001F600",
        U"{a} \\b\\ }{",
        U"last",
    };
    writeFile(work / "page.rtf", rtf::writeDocument(lines, rtf::Font{}));
    const auto read = readWithUnrtf(work / "page.rtf", work);
    // Removed before the comparisons, since a failing ASSERT returns from the test at once.
    fs::remove_all(work);
    // This has to be an ASSERT: the loop below indexes read by the positions of lines.
    ASSERT_EQ(read.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TEXT_EQ(read[i], lines[i]) << "line " << i;
}

// ---- Documents of other programs --------------------------------------------------------------------------

struct FixtureCase {
    // Relative to FixtureDir, and also the source of the test's name.
    const char* file;
    std::u32string text;
};

void PrintTo(const FixtureCase& c, std::ostream* out) {
    *out << c.file;
}

class RtfFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(RtfFixture, ReadsThePlainText) {
    EXPECT_TEXT_EQ(rtf::readPlainText(readFile(FixtureDir / GetParam().file)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfFixture,
    ::testing::Values(
        FixtureCase{"richedit.rtf",
                    U"92 84 3442\r\n71:05:33\r\nJfr f\u00E9xra \u20AC 53, gn\u00EFir \u0153\u00AB\u00BB\r\n"
                    U"\r\nCnoe {tb} P:\\Hfref\\cntr\r\n"
                    U"\u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\U0001F600\r\n"},
        FixtureCase{"wordpad.rtf", U"Shopping\r\nPlain text with italic and a tab\there.\r\nBread\r\n"
                                   U"Cr\u00E8me br\u00FBl\u00E9e\r\n"
                                   U"He said \u201Cit\u2019s fine\u201D\u2014really\u2013maybe.\r\n"
                                   U"Line one\r\nline two\r\n"},
        FixtureCase{"libreoffice.rtf", U"Caf\u00E9 cr\u00E8me \u20AC and a link: example\r\n"
                                       U"\u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587 \U0001F600 end\r\n"
                                       U"\r\n"
                                       U"Last\u00A0line\u00ADs\r\n"},
        FixtureCase{"windows-1251.rtf",
                    U"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440!\r\n"
                    U"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 "
                    U"\u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A"
                    U"\u0438\u0445 \u0431\u0443\u043B\u043E\u043A, da \u2116 7\r\n"}),
    [](const auto& testCase) {
        // GoogleTest does not accept dots or hyphens in a name, so "windows-1251.rtf" becomes
        // "windows_1251_rtf".
        std::string name = testCase.param.file;
        std::ranges::replace_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// ---- The reader, rule by rule -----------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    // A std::string built with a length can hold a null byte, as the case of dropped control bytes
    // needs: its 13 bytes include \0. Its literal is split before "b}" because \x1fb would
    // otherwise be read as one escape.
    std::string document;
    std::u32string text;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// One test body serves the three tables below, whose prefixes Rules, CodePages and NotRtf keep the
// test names apart.
class RtfReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReader, ReadsThePlainText) {
    EXPECT_TEXT_EQ(rtf::readPlainText(GetParam().document), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RtfReader,
    ::testing::Values(
        ReadCase{"MarkupLineBreaksAreNoText", "{\\rtf1 a\r\nb\nc\rd}", U"abcd"},
        ReadCase{"BreaksEndLines", "{\\rtf1 a\\par b\\line c\\\nd\\\re\\sect f\\page g\\row}",
                 U"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n"},
        ReadCase{"TabsAndCells", "{\\rtf1 a\\tab b\tc\\cell d}", U"a\tb\tc\td"},
        ReadCase{"Escapes", "{\\rtf1 \\\\ \\{ \\} a\\~b\\-c\\_d}", U"\\ { } a\u00A0b\u00ADc\u2011d"},
        ReadCase{"NamedCharacters",
                 "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\emspace\\enspace}",
                 U"\u2014\u2013\u2018\u2019\u201C\u201D\u2022\u2003\u2002"},
        ReadCase{"ControlWordDelimiters", "{\\rtf1\\b  two\\b0\\i-1x\\fs24;y}", U" twox;y"},
        ReadCase{"UnknownControlWordsAreIgnored", "{\\rtf1 a\\qwerty12 b\\zz c}", U"abc"},
        ReadCase{"DestinationsAreSkipped",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1;}{\\stylesheet{\\s0 Normal;}}"
                 "{\\info{\\title T}{\\author A}}{\\*\\unknown hidden{\\b x}}{\\header h}{\\footer f}"
                 "{\\pict\\wmetafile8 0a1b2c}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}"
                 "{\\pntext\\'b7\\tab}body}",
                 U"shownbody"},
        ReadCase{"StarCountsOnlyAtTheGroupStart", "{\\rtf1 a\\*b{\\*\\x c}{\\b\\*e}d}", U"abed"},
        ReadCase{"DestinationsCountOnlyAtTheGroupHead", "{\\rtf1 a\\info b{\\b\\pict c}{\\*\\pict d}e}", U"abce"},
        ReadCase{"UnicodeWithDefaultFallback", "{\\rtf1 \\u233?\\u-10179?\\u-8704?x}", U"\u00E9\U0001F600x"},
        ReadCase{"UnicodeFallbackOfTwo", "{\\rtf1\\uc2 \\u20013\\'d6\\'d0x}", U"\u4E2Dx"},
        ReadCase{"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u233 x}", U"\u00E9x"},
        ReadCase{"FallbackCountsControlWordsAndSymbols", "{\\rtf1\\uc3 \\u233\\par\\{a b}", U"\u00E9 b"},
        ReadCase{"FallbackLengthBelongsToTheGroup", "{\\rtf1{\\uc2 \\u233 ab}\\u233 cd}", U"\u00E9\u00E9d"},
        ReadCase{"GroupEndsTheFallback", "{\\rtf1\\uc3 {\\u233}x}", U"\u00E9x"},
        ReadCase{"PositiveUnicodeAboveSigned", "{\\rtf1 \\u55357?\\u56832?}", U"\U0001F600"},
        ReadCase{"LoneSurrogates", "{\\rtf1 \\u-10179?a\\u-8704?b\\u-10179?}", U"\uFFFDa\uFFFDb\uFFFD"},
        ReadCase{"BadHexIsNothing", "{\\rtf1 a\\'zzb\\'4}", U"azzb"},
        ReadCase{"BinaryDataIsSkipped", "{\\rtf1 a\\bin4 {}\\}b}", U"ab"},
        ReadCase{"BinaryDataPastTheEnd", "{\\rtf1 a\\bin99999999999999999999 bcd}", U"a"},
        ReadCase{"LiteralControlBytesAreDropped",
                 std::string("{\\rtf1 a\0\x01\x1f"
                             "b}",
                             13),
                 U"ab"},
        ReadCase{"LiteralHighBytesInTheCodePage", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}", U"\u041F\u0440"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Here the bytes mean what the current font says. In FontCharsetWins, \'e6 is U+0107 under \f1
// with charset 238; the inner group reads \'e1 as Greek under \f2; its brace brings \f1 back, so
// \'e6 is U+0107 again; \plain returns to the default font, where it is U+00E6. Charset 0 leaves
// the choice to the document's code page, unless the font names one with \cpg.
INSTANTIATE_TEST_SUITE_P(
    CodePages, RtfReader,
    ::testing::Values(
        ReadCase{"Ansi1252", "{\\rtf1\\ansi \\'80\\'e9\\'9c\\'81}", U"\u20AC\u00E9\u0153\u0081"},
        ReadCase{"Cp1250", "{\\rtf1\\ansi\\ansicpg1250 Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9cl\\'b9}",
                 U"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105"},
        ReadCase{"Cp1253", "{\\rtf1\\ansi\\ansicpg1253 \\'ca\\'e1\\'eb\\'e7\\'ec\\'dd\\'f1\\'e1}",
                 U"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"},
        ReadCase{"Cp1254", "{\\rtf1\\ansi\\ansicpg1254 I\\'fe\\'fdk \\'f0\\'fc\\'fe}",
                 U"I\u015F\u0131k \u011F\u00FC\u015F"},
        ReadCase{"Cp1257", "{\\rtf1\\ansi\\ansicpg1257 \\'c0\\'feuolas \\'eb\\'e1\\'f8}",
                 U"\u0104\u017Euolas \u0117\u012F\u0173"},
        ReadCase{"Cp437", "{\\rtf1\\pc \\'80\\'c9\\'cd\\'bb\\'81}", U"\u00C7\u2554\u2550\u2557\u00FC"},
        ReadCase{"Cp850", "{\\rtf1\\pca \\'9d \\'a4 \\'e8}", U"\u00D8 \u00F1 \u00DE"},
        ReadCase{"UnknownCodePageIs1252", "{\\rtf1\\ansi\\ansicpg9999 \\'e9\\'80}", U"\u00E9\u20AC"},
        ReadCase{"FontCharsetWins",
                 "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset238 B;}{\\f2\\fcharset161 C;}}"
                 "\\'e9\\f1\\'e6{\\f2\\'e1}\\'e6\\plain\\'e6}",
                 U"\u00E9\u0107\u03B1\u0107\u00E6"},
        ReadCase{"AnsiFontReadsInTheDocumentCodePage",
                 "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset0 Times;}}\\f0\\'cf\\'f0}",
                 U"\u041F\u0440"},
        ReadCase{"FontCodePage", "{\\rtf1\\ansi{\\fonttbl{\\f3\\fcharset0\\cpg1253 G;}}\\f3\\'e1}", U"\u03B1"},
        ReadCase{"DefaultFontCharset", "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f1\\fcharset204 R;}}\\'cf\\f1\\'cf}",
                 U"\u041F\u041F"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Input that lacks the exact signature at its first byte is taken as text, with its line breaks as
// they stand. It is read as UTF-8 if it is valid as a whole, otherwise byte by byte in code page
// 1252: the encoded surrogate ED A0 80 gives three characters, the last being U+20AC.
INSTANTIATE_TEST_SUITE_P(
    NotRtf, RtfReader,
    ::testing::Values(ReadCase{"Empty", "", U""}, ReadCase{"LineBreaksKept", "a\nb\r\nc\rd\r\n", U"a\nb\r\nc\rd\r\n"},
                      ReadCase{"Utf8", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80", U"caf\u00E9 \u4E2D \U0001F600"},
                      ReadCase{"Utf8ByteOrderMarkDropped", "\xef\xbb\xbfx", U"x"},
                      ReadCase{"InvalidUtf8Is1252", "caf\xe9 \x80", U"caf\u00E9 \u20AC"},
                      ReadCase{"OverlongUtf8Is1252", "\xc0\xaf", U"\u00C0\u00AF"},
                      ReadCase{"EncodedSurrogateIs1252", "\xed\xa0\x80", U"\u00ED\u00A0\u20AC"},
                      ReadCase{"NotQuiteRtf", "{\\rtF1 x}", U"{\\rtF1 x}"},
                      ReadCase{"LeadingBlankIsNotRtf", " {\\rtf1 x}", U" {\\rtf1 x}"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- Damaged and hostile input ----------------------------------------------------------------------------

TEST(RtfReaderDamage, TruncatedDocumentGivesTheTextReadSoFar) {
    const std::vector<std::u32string> lines = {U"Gur \u00E9 {x}", U"\u4E2D\U0001F600 \\", U"", U"end"};
    const std::string document = rtf::writeDocument(lines, rtf::Font{});
    const std::u32string full = pageText(lines);
    // Starts at 5, the length of "{\rtf": a shorter piece is not RTF and would come back as its
    // own markup.
    for (std::size_t length = 5; length <= document.size(); ++length) {
        std::u32string text = rtf::readPlainText(std::string_view(document).substr(0, length));
        // A cut between the two halves of a surrogate pair leaves a replacement character at the end.
        if (!text.empty() && text.back() == 0xFFFD)
            text.pop_back();
        ASSERT_TRUE(full.starts_with(text)) << "cut at " << length << ": " << show(text);
    }
}

TEST(RtfReaderDamage, UnbalancedGroups) {
    EXPECT_TEXT_EQ(rtf::readPlainText("{\\rtf1 a{\\b b{\\i c"), U"abc");
    // The first closing brace ends the document's own group, and reading stops there: neither the
    // further braces nor the b and c after them count.
    EXPECT_TEXT_EQ(rtf::readPlainText("{\\rtf1 a}}}b{c}"), U"a");
    EXPECT_TEXT_EQ(rtf::readPlainText("{\\rtf1 {\\b x}} after the end"), U"x");
}

TEST(RtfReaderDamage, DeepNestingIsALoadErrorAndNeverOverflows) {
    // Far beyond the depth limit, so the reader has to refuse by its own count before nesting can
    // exhaust the stack.
    const std::string tooDeep = "{\\rtf1 " + std::string(100000, '{') + "x";
    try {
        rtf::readPlainText(tooDeep);
        FAIL() << "no LoadError";
    } catch (const rtf::LoadError& e) {
        EXPECT_STREQ(e.what(), "Failed to Load Stream");
    }
    // The document's group is one level itself, so MaxGroupDepth - 1 more braces reach the limit
    // exactly, and MaxGroupDepth closing braces balance them. This depth must still be read.
    const std::string deepest =
        "{\\rtf1 " + std::string(rtf::MaxGroupDepth - 1, '{') + "x" + std::string(rtf::MaxGroupDepth, '}');
    EXPECT_TEXT_EQ(rtf::readPlainText(deepest), U"x");
}

TEST(RtfReaderDamage, LargeJunkIsReadThrough) {
    std::mt19937 random(7);
    // One random MiB is made once and then repeated 50 times, which is cheaper than drawing 50
    // MiB.
    std::string block(1u << 20, '\0');
    std::ranges::generate(block, [&] { return static_cast<char>(random()); });
    std::string junk;
    junk.reserve(50 * block.size());
    for (int i = 0; i < 50; ++i)
        junk += block;
    // Makes sure that the input starts with neither the RTF signature nor a byte order mark.
    // Random bytes are not valid UTF-8, so they are read in code page 1252, one character to a
    // byte.
    junk[0] = 'x';
    EXPECT_EQ(rtf::readPlainText(junk).size(), junk.size()) << "junk that is not RTF reads byte for byte";

    // Junk as RTF, without braces so that it runs to the end.
    junk.resize(8u << 20);
    std::ranges::replace(junk, '{', 'x');
    std::ranges::replace(junk, '}', 'x');
    // Six characters replace six, so the size stays. This comes after the braces are replaced, or
    // the signature would lose its own.
    junk.replace(0, 6, "{\\rtf1");
    const std::u32string text = rtf::readPlainText(junk);
    EXPECT_LE(text.size(), junk.size());
    // The lower bound catches a reader that stops early. Control bytes, about an eighth of random
    // input, and the odd control word are dropped, which leaves well over half.
    EXPECT_GT(text.size(), junk.size() / 2);
}

TEST(RtfReaderDamage, JunkInsideRtfNeverCrashes) {
    std::mt19937 random(11);
    std::string junk(4u << 20, '\0');
    std::ranges::generate(junk, [&] { return static_cast<char>(random()); });
    junk.replace(0, 6, "{\\rtf1");
    // The lengths are prefixes of the same junk, and the shortest still holds the signature.
    for (std::size_t length : {64u, 4096u, 1u << 20, 4u << 20}) {
        const std::string_view part = std::string_view(junk).substr(0, length);
        // Braces stay in this junk, so the groups may nest past the limit. LoadError is an
        // accepted outcome; another exception would fail the test.
        try {
            EXPECT_LE(rtf::readPlainText(part).size(), part.size());
        } catch (const rtf::LoadError&) {
        }
    }
}

// Inputs that once made the reader fail. Each is checked as the fuzz target checks: the text is no longer
// than the input and comes back unchanged through the writer.
TEST(RtfReaderDamage, Regressions) {
    const fs::path dir = FixtureDir / "regressions";
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Files whose names start with a dot are not taken as inputs and do not count.
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with("."))
            continue;
        ++count;
        const std::string input = readFile(entry.path());
        std::u32string text;
        try {
            text = rtf::readPlainText(input);
        } catch (const rtf::LoadError&) {
            // A refused input has no text to check, but it has been counted already and so does
            // not lead to the skip below.
            continue;
        }
        EXPECT_LE(text.size(), input.size()) << entry.path();
        // The text goes in as a single line even if it holds line breaks of its own. The writer
        // has to keep those readable, and adds one CR LF for the end of the line.
        EXPECT_TEXT_EQ(rtf::readPlainText(rtf::writeDocument({text}, rtf::Font{})), text + U"\r\n") << entry.path();
    }
    if (count == 0)
        GTEST_SKIP() << "no regression inputs in " << dir;
}

} // namespace
