/*
 * Writes text as an RTF document in a single font, and reads RTF or unformatted bytes back into
 * Unicode text. For writing, writeAround puts the font table, colour table and formatting before
 * whatever its callback sends to a DocumentWriter, which escapes each character. For reading,
 * readPlainText looks at the first bytes: RTF goes to PlainTextReader, which pulls tokens from a
 * Lexer and keeps a stack of group states, and everything else is decoded as UTF-8 or
 * Windows-1252. The font table met on the way decides the code page in which later bytes are read,
 * so tokens have to be handled strictly in document order.
 */
#include "platform/text/Rtf.hpp"
#include "cipher/Cipher.hpp"
#include "platform/text/CodePage.hpp"
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace platform::rtf {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// ---- Unformatted text ----------------------------------------------------------------------------------

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<std::u32string> decodeUtf8(std::string_view bytes) {
    // Each lead byte gives the sequence length, its own payload bits and the least code point that
    // needs that length. The bytes E2 82 AC start with 2, grow to 0x82 and end as 0x20AC, the euro
    // sign. One bad sequence rejects the whole input, so the caller never gets half a text.
    std::u32string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += lead;
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        // C0 and C1 could only begin overlong forms of ASCII, and leads above F4 only values
        // beyond U+10FFFF, so neither has a branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1Fu, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0Fu, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07u, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // Checked before the loop below reads ahead, so a sequence cut off by the end of the input
        // is refused, not read past.
        if (bytes.size() - i < length)
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0u) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3Fu);
        }
        // The lead byte alone does not rule out every overlong form: E0 80 AF passes the checks
        // above but yields 0x2F, which is below 0x800.
        if (c < least || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c))
            return std::nullopt;
        text += c;
        i += length;
    }
    return text;
}

std::u32string decodeSingleByte(std::string_view bytes, const CodePage& codePage) {
    std::u32string text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text += codePage.toUnicode(static_cast<unsigned char>(b));
    return text;
}

std::u32string readUnformatted(std::string_view bytes) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // A single invalid sequence makes the entire input Windows-1252, including parts that would
    // have been valid UTF-8. Pure ASCII reads the same either way.
    if (auto text = decodeUtf8(bytes)) {
        // The mark's three bytes have been decoded into one character, so one element is erased.
        if (bytes.starts_with(ByteOrderMark))
            text->erase(0, 1);
        return std::move(*text);
    }
    return decodeSingleByte(bytes, CodePage::byNumber(1252));
}

// ---- Writer ----------------------------------------------------------------------------------------------

class DocumentWriter {
public:
    // With a font whose charset names a code page of its own, readers would take \'xx in that code page,
    // so every character beyond ASCII is then written as \uN.
    explicit DocumentWriter(const Font& font) : hexBytesAllowed_(font.charset == 0 || font.charset == 1) {}

    // Adds the bytes unescaped, so it is meant for RTF syntax; text content goes through
    // appendText or appendLines.
    void appendMarkup(std::string_view markup) { out_ += markup; }
    void appendNumber(long long n) { out_ += std::to_string(n); }

    // Alternates between a run of plain characters, which may be empty, and one character that
    // needs an escape; the second step guarantees progress. CR and LF get no special treatment
    // here and come out as \'0d and \'0a, not as paragraphs.
    void appendText(std::u32string_view text) {
        while (!text.empty()) {
            text.remove_prefix(appendPlainRun(text));
            if (!text.empty()) {
                appendCharacter(text.front());
                text.remove_prefix(1);
            }
        }
    }

    // A text that holds CR LF after each line: every line a paragraph, as appendText and a paragraph mark
    // after each line would write it.
    void appendLines(std::u32string_view text) {
        // Tells whether anything was written since the last paragraph mark. "a\r\nb" gets a mark
        // after a and, from the check at the end, one after b; "a\r\n" gets just one, and empty
        // text none. A CR or LF outside the pair counts as a character of its line.
        bool lineOpen = false;
        while (!text.empty()) {
            const std::size_t plain = appendPlainRun(text);
            lineOpen = lineOpen || plain > 0;
            text.remove_prefix(plain);
            if (text.starts_with(U"\r\n")) {
                appendMarkup(ParagraphMark);
                text.remove_prefix(2);
                lineOpen = false;
            } else if (!text.empty()) {
                appendCharacter(text.front());
                text.remove_prefix(1);
                lineOpen = true;
            }
        }
        if (lineOpen)
            appendMarkup(ParagraphMark);
    }

    // The line break ends the control word, so text that follows cannot run into its name, and
    // readers drop it as markup whitespace.
    static constexpr std::string_view ParagraphMark = "\\par\r\n";

    std::string take() { return std::move(out_); }

private:
    static bool standsForItself(char32_t c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}'; }

    // Puts in the characters at the start of `text` that stand for themselves, a byte each, up to a chunk
    // at a time; gives how many.
    std::size_t appendPlainRun(std::u32string_view text) {
        // The output grows by a whole chunk, is filled through a raw pointer and is then cut back
        // to what was used, which avoids an append per character. A plain run of 600 characters
        // takes steps of 256, 256 and 88.
        constexpr std::size_t Chunk = 256;
        std::size_t taken = 0;
        while (taken < text.size()) {
            const std::size_t room = std::min(text.size() - taken, Chunk);
            const std::size_t at = out_.size();
            out_.resize(at + room);
            // Valid only until the next resize of out_, so it is fetched again for each chunk.
            char* const first = out_.data() + at;
            char* next = first;
            for (const char32_t c : text.substr(taken, room)) {
                if (!standsForItself(c))
                    break;
                *next++ = static_cast<char>(c);
            }
            const auto plain = static_cast<std::size_t>(next - first);
            out_.resize(at + plain);
            taken += plain;
            // A partly used chunk means that a character needing an escape was met; a full one
            // means that the run may go on.
            if (plain < room)
                break;
        }
        return taken;
    }

    void appendCharacter(char32_t c) {
        if (c == '\\' || c == '{' || c == '}') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c == '\t') {
            // The blank belongs to the control word as its delimiter. Without it, letters after
            // the tab would be read as part of the word's name.
            out_ += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            out_ += static_cast<char>(c);
        } else if (c < 0x80) {
            // Control characters as bytes: a raw CR or LF would be taken for markup whitespace.
            appendHexByte(static_cast<unsigned char>(c));
        } else if (const unsigned char b = cipher::windows1252Byte(c); hexBytesAllowed_ && b != '?') {
            appendHexByte(b);
        } else {
            appendUnicode(c);
        }
    }

    void appendHexByte(unsigned char b) {
        constexpr std::string_view Digits = "0123456789abcdef";
        out_ += "\\'";
        out_ += Digits[b >> 4];
        out_ += Digits[b & 0x0F];
    }

    void appendUnicode(char32_t c) {
        // A lone surrogate or a value beyond Unicode has no valid form, so it is replaced before
        // it can be split into units.
        if (c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c))
            c = ReplacementCharacter;
        if (c > 0xFFFF) {
            c -= 0x10000;
            appendUtf16Unit(0xD800 + (c >> 10));
            appendUtf16Unit(0xDC00 + (c & 0x3FF));
        } else {
            appendUtf16Unit(c);
        }
    }

    // \uN takes a signed 16-bit N; the "?" after it is the fallback for readers without Unicode.
    void appendUtf16Unit(char32_t unit) {
        out_ += "\\u";
        appendNumber(unit >= 0x8000 ? static_cast<long long>(unit) - 0x10000 : static_cast<long long>(unit));
        out_ += '?';
    }

    bool hexBytesAllowed_;
    std::string out_;
};

std::u32string fontNameText(std::string_view name) {
    std::u32string text = readUnformatted(name);
    // A semicolon ends a font table entry and cannot be escaped.
    std::erase(text, U';');
    return text;
}

// ---- Lexer -----------------------------------------------------------------------------------------------

struct Token {
    enum class Kind { GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text, End };
    Kind kind = Kind::End;
    // A view into the lexer's input, not a copy, so that input has to outlive the token.
    std::string_view word{}; // the name of a ControlWord, the bytes of a Text run
    std::optional<int> parameter{};
    unsigned char byte = 0; // the symbol of a ControlSymbol, the value of a HexByte

    static Token of(Kind kind, unsigned char byte = 0) { return Token{kind, {}, {}, byte}; }
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Lexer {
public:
    explicit Lexer(std::string_view input) : input_(input) {}

    // Malformed control sequences yield no token and the loop simply goes on after them. Line
    // breaks yield none either, so they do not come between "{" and the word at the head of its
    // group. At the end of the input the result is the default token, whose kind is End, however
    // often it is asked for.
    Token next() {
        while (pos_ < input_.size()) {
            const char c = input_[pos_++];
            switch (c) {
            case '{':
                return Token::of(Token::Kind::GroupOpen);
            case '}':
                return Token::of(Token::Kind::GroupClose);
            case '\r':
            case '\n':
                break; // line breaks of the markup are not text
            case '\\':
                if (auto token = control())
                    return *token;
                break;
            default:
                return textRun();
            }
        }
        return {};
    }

    // The data of \binN.
    void skipBytes(std::size_t count) { pos_ += std::min(count, input_.size() - pos_); }

private:
    // Text up to the next brace, backslash or markup line break.
    Token textRun() {
        // next() has already consumed the first character, so the run starts one before pos_ and
        // is never empty.
        const std::size_t start = pos_ - 1;
        const std::size_t end = input_.find_first_of("{}\\\r\n", pos_);
        pos_ = end == std::string_view::npos ? input_.size() : end;
        Token token = Token::of(Token::Kind::Text);
        token.word = input_.substr(start, pos_ - start);
        return token;
    }

    std::optional<Token> control() {
        if (pos_ == input_.size())
            return std::nullopt;
        const char first = input_[pos_];
        if (isLetter(first)) {
            Token word = controlWord();
            // A word that runs into the end of the input may have been cut short.
            if (pos_ == input_.size() && input_.back() != ' ')
                return std::nullopt;
            return word;
        }
        ++pos_;
        if (first == '\'')
            return hexByte();
        return Token::of(Token::Kind::ControlSymbol, static_cast<unsigned char>(first));
    }

    // One blank after the word or its parameter is its delimiter and is swallowed; a second blank
    // is text. The text after "\b  x" is therefore " x".
    Token controlWord() {
        const std::size_t start = pos_;
        while (pos_ < input_.size() && isLetter(input_[pos_]))
            ++pos_;
        Token token = Token::of(Token::Kind::ControlWord);
        token.word = input_.substr(start, pos_ - start);
        token.parameter = parameter();
        if (pos_ < input_.size() && input_[pos_] == ' ')
            ++pos_;
        return token;
    }

    // An optional "-" and digits; digits beyond the range of int saturate but are still consumed. A "-" that
    // ends the input is consumed as well, so that the word counts as cut short.
    std::optional<int> parameter() {
        bool negative = false;
        if (pos_ < input_.size() && input_[pos_] == '-') {
            if (pos_ + 1 == input_.size()) {
                ++pos_;
                return std::nullopt;
            }
            // A "-" counts as a sign only before a digit. Otherwise it stays in the input, and
            // "\par-x" is the word par followed by the text "-x".
            negative = isDigit(input_[pos_ + 1]);
            if (negative)
                ++pos_;
        }
        if (pos_ == input_.size() || !isDigit(input_[pos_]))
            return std::nullopt;
        constexpr long long Limit = std::numeric_limits<int>::max();
        long long value = 0;
        while (pos_ < input_.size() && isDigit(input_[pos_])) {
            // Stopping at one above the int maximum keeps the product within long long however
            // many digits follow, and still lets a negative parameter reach the int minimum. A
            // positive one is lowered to the maximum on return.
            value = std::min(Limit + 1, value * 10 + (input_[pos_] - '0'));
            ++pos_;
        }
        return static_cast<int>(negative ? -value : std::min(value, Limit));
    }

    // \'xx; without two hex digits it stands for nothing.
    std::optional<Token> hexByte() {
        // A character that is not a hex digit is left for the next token, while a valid first
        // digit is consumed: "\'zz" leaves the text "zz", and "\'4z" leaves "z".
        const int high = pos_ < input_.size() ? hexValue(input_[pos_]) : -1;
        if (high < 0)
            return std::nullopt;
        ++pos_;
        const int low = pos_ < input_.size() ? hexValue(input_[pos_]) : -1;
        if (low < 0)
            return std::nullopt;
        ++pos_;
        return Token::of(Token::Kind::HexByte, static_cast<unsigned char>(high * 16 + low));
    }

    std::string_view input_;
    std::size_t pos_ = 0;
};

// ---- Control words the reader acts on --------------------------------------------------------------------

enum class Action {
    AnsiCodePage,  // \ansicpgN
    FixedCodePage, // \ansi, \pc, \pca, \mac
    DefaultFont,
    FallbackLength, // \ucN
    Unicode,        // \uN
    Font,           // \fN: selects a font in text, defines one in the font table
    FontCharset,
    FontCodePage, // \cpgN in the font table
    Plain,
    Binary,
    FontTable,
    Skip,      // a destination whose content is not text
    Break,     // ends a line: CR LF
    Character, // stands for one character
};

struct KnownWord {
    std::string_view name;
    Action action;
    char32_t value = 0; // the code page or the character
};

// Sorted by name.
constexpr std::array KnownWords = std::to_array<KnownWord>({
    {"aftncn", Action::Skip},
    {"aftnsep", Action::Skip},
    {"aftnsepc", Action::Skip},
    {"annotation", Action::Skip},
    {"ansi", Action::FixedCodePage, 1252},
    {"ansicpg", Action::AnsiCodePage},
    {"atnauthor", Action::Skip},
    {"atndate", Action::Skip},
    {"atnid", Action::Skip},
    {"atnref", Action::Skip},
    {"atrfend", Action::Skip},
    {"atrfstart", Action::Skip},
    {"author", Action::Skip},
    {"bin", Action::Binary},
    {"bkmkend", Action::Skip},
    {"bkmkstart", Action::Skip},
    {"bullet", Action::Character, 0x2022},
    {"buptim", Action::Skip},
    {"category", Action::Skip},
    {"cell", Action::Character, '\t'},
    {"colorschememapping", Action::Skip},
    {"colortbl", Action::Skip},
    {"comment", Action::Skip},
    {"company", Action::Skip},
    {"cpg", Action::FontCodePage},
    {"creatim", Action::Skip},
    {"datastore", Action::Skip},
    {"deff", Action::DefaultFont},
    {"doccomm", Action::Skip},
    {"docvar", Action::Skip},
    {"emdash", Action::Character, 0x2014},
    {"emspace", Action::Character, 0x2003},
    {"endash", Action::Character, 0x2013},
    {"enspace", Action::Character, 0x2002},
    {"f", Action::Font},
    {"falt", Action::Skip},
    {"fchars", Action::Skip},
    {"fcharset", Action::FontCharset},
    {"filetbl", Action::Skip},
    {"fldinst", Action::Skip},
    {"fonttbl", Action::FontTable},
    {"footer", Action::Skip},
    {"footerf", Action::Skip},
    {"footerl", Action::Skip},
    {"footerr", Action::Skip},
    {"footnote", Action::Skip},
    {"ftncn", Action::Skip},
    {"ftnsep", Action::Skip},
    {"ftnsepc", Action::Skip},
    {"generator", Action::Skip},
    {"header", Action::Skip},
    {"headerf", Action::Skip},
    {"headerl", Action::Skip},
    {"headerr", Action::Skip},
    {"hlinkbase", Action::Skip},
    {"info", Action::Skip},
    {"keywords", Action::Skip},
    {"lchars", Action::Skip},
    {"ldblquote", Action::Character, 0x201C},
    {"line", Action::Break},
    {"listoverridetable", Action::Skip},
    {"listtable", Action::Skip},
    {"listtext", Action::Skip},
    {"lquote", Action::Character, 0x2018},
    {"ltrmark", Action::Character, 0x200E},
    {"mac", Action::FixedCodePage, 10000},
    {"manager", Action::Skip},
    {"nestcell", Action::Character, '\t'},
    {"nonshppict", Action::Skip},
    {"objdata", Action::Skip},
    {"operator", Action::Skip},
    {"page", Action::Break},
    {"par", Action::Break},
    {"pc", Action::FixedCodePage, 437},
    {"pca", Action::FixedCodePage, 850},
    {"pgdsctbl", Action::Skip},
    {"pict", Action::Skip},
    {"plain", Action::Plain},
    {"pntext", Action::Skip},
    {"pntxta", Action::Skip},
    {"pntxtb", Action::Skip},
    {"printim", Action::Skip},
    {"private", Action::Skip},
    {"qmspace", Action::Character, 0x2005},
    {"rdblquote", Action::Character, 0x201D},
    {"revtbl", Action::Skip},
    {"revtim", Action::Skip},
    {"row", Action::Break},
    {"rquote", Action::Character, 0x2019},
    {"rsidtbl", Action::Skip},
    {"rtlmark", Action::Character, 0x200F},
    {"sect", Action::Break},
    {"stylesheet", Action::Skip},
    {"subject", Action::Skip},
    {"tab", Action::Character, '\t'},
    {"tc", Action::Skip},
    {"template", Action::Skip},
    {"themedata", Action::Skip},
    {"title", Action::Skip},
    {"txe", Action::Skip},
    {"u", Action::Unicode},
    {"uc", Action::FallbackLength},
    {"userprops", Action::Skip},
    {"xe", Action::Skip},
    {"xmlnstbl", Action::Skip},
    {"zwj", Action::Character, 0x200D},
    {"zwnj", Action::Character, 0x200C},
});
// findKnownWord searches by halving, so an entry out of order could be missed; this turns such a
// slip into a compile error. Where one name begins another, the shorter one comes first, as with
// "f" and "falt".
static_assert(std::ranges::is_sorted(KnownWords, {}, &KnownWord::name));

// Gives null for a word that the reader does not act on. The comparison is case-sensitive, so
// "Par" is not "par".
const KnownWord* findKnownWord(std::string_view name) {
    const auto* it = std::ranges::lower_bound(KnownWords, name, {}, &KnownWord::name);
    return it != KnownWords.end() && it->name == name ? it : nullptr;
}

// The code page that a font table's \fcharsetN stands for; 0 for the document's own.
int codePageOfCharset(int charset) {
    // The number is only stored here. codePageOf hands it to CodePage::byNumber, and turns a 0
    // into the document's code page at the time of reading.
    switch (charset) {
    case 0: // ANSI: the document's code page
    case 1: // default
    case 2: // symbol
        return 0;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

// ---- Reader ----------------------------------------------------------------------------------------------

enum class Destination : std::uint8_t { Text, FontTable, Skipped };

// Where the reader stands in the current group: just after "{", just after "{\*", or further on.
enum class GroupHead : std::uint8_t { Start, AfterStar, Body };

struct GroupState {
    Destination destination = Destination::Text;
    int fallbackLength = 1; // \uc: characters after \uN that stand in for it
    int font = -1;          // -1: the default font
};

class PlainTextReader {
public:
    explicit PlainTextReader(std::string_view document) : lexer_(document) {}

    // Ends at the brace that closes the outermost group, so bytes after it are ignored, or at the
    // end of the input, keeping the text read so far. It can be called once per reader, because
    // the text is moved out.
    std::u32string read() {
        for (Token token = lexer_.next(); token.kind != Token::Kind::End; token = lexer_.next()) {
            if (!take(token))
                break;
        }
        // A high surrogate still waiting for its partner when the document ends becomes a
        // replacement character, not a loss.
        if (pendingHighSurrogate_ != 0)
            text_ += ReplacementCharacter;
        return std::move(text_);
    }

private:
    // False once the outermost group has closed. The document begins with "{", so a group is always open.
    bool take(const Token& token) {
        // Any token ends the head of the group unless its own handling below sets head_ again,
        // which only "{" and the "*" right after it do.
        const GroupHead head = std::exchange(head_, GroupHead::Body);
        switch (token.kind) {
        case Token::Kind::GroupOpen:
            fallbackToSkip_ = 0;
            head_ = GroupHead::Start;
            // Tested before the push, so the stack never holds more than MaxGroupDepth states,
            // however many braces the input opens.
            if (groups_.size() >= MaxGroupDepth)
                throw LoadError("Failed to Load Stream");
            groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
            return true;
        case Token::Kind::GroupClose:
            fallbackToSkip_ = 0;
            // When the last state goes, state() has nothing to refer to; the false returned below
            // stops read() before another token is taken.
            groups_.pop_back();
            return !groups_.empty();
        case Token::Kind::ControlWord:
            takeControlWord(token, head != GroupHead::Body);
            return true;
        case Token::Kind::ControlSymbol:
            if (!skipFallback())
                takeControlSymbol(token.byte, head == GroupHead::Start);
            return true;
        case Token::Kind::HexByte:
            if (!skipFallback())
                appendText(codePageOf(state().font).toUnicode(token.byte));
            return true;
        case Token::Kind::Text:
            takeTextRun(token.word);
            return true;
        case Token::Kind::End:
            break;
        }
        return false;
    }

    // Whether the token is one of the characters after \uN that stand in for it.
    bool skipFallback() {
        if (fallbackToSkip_ == 0)
            return false;
        --fallbackToSkip_;
        return true;
    }

    void takeTextRun(std::string_view run) {
        const std::size_t skipped = std::min(run.size(), static_cast<std::size_t>(fallbackToSkip_));
        fallbackToSkip_ -= static_cast<int>(skipped);
        run.remove_prefix(skipped);
        if (run.empty() || state().destination != Destination::Text)
            return;
        // Looked up once per run, since the font can only change through a control word, and that
        // would have ended the run.
        const CodePage codePage = codePageOf(state().font);
        for (char c : run) {
            const auto b = static_cast<unsigned char>(c);
            // Other control bytes are not text in RTF.
            if (b == '\t' || b >= 0x20)
                appendText(codePage.toUnicode(b));
        }
    }

    // A destination word counts only at the head of its group, where writers put it.
    void takeControlWord(const Token& token, bool atGroupHead) {
        const KnownWord* known = findKnownWord(token.word);
        if (known != nullptr && known->action == Action::Binary) {
            if (token.parameter.value_or(0) > 0)
                lexer_.skipBytes(static_cast<std::size_t>(*token.parameter));
        }
        if (skipFallback() || known == nullptr)
            return;
        const int parameter = token.parameter.value_or(0);
        GroupState& group = state();
        switch (known->action) {
        case Action::AnsiCodePage:
            // \ansi and \ansicpgN set the same field, so whichever comes last holds; in
            // "\ansi\ansicpg1251" that is 1251.
            documentCodePage_ = parameter;
            break;
        case Action::FixedCodePage:
            documentCodePage_ = static_cast<int>(known->value);
            break;
        case Action::DefaultFont:
            defaultFont_ = parameter;
            break;
        case Action::FallbackLength:
            // Never negative, since takeTextRun converts the remaining count to an unsigned size.
            group.fallbackLength = std::max(0, parameter);
            break;
        case Action::Unicode:
            if (token.parameter) {
                // N is signed in the markup; the cast restores the UTF-16 unit, so -10179 becomes
                // 0xD83D. appendText then joins it with its partner.
                if (group.destination == Destination::Text)
                    appendText(static_cast<std::uint16_t>(parameter));
                fallbackToSkip_ = group.fallbackLength;
            }
            break;
        case Action::Font:
            // Inside the font table \fN names the entry that the following \fcharset and \cpg
            // describe; elsewhere it selects the font of the current group.
            if (group.destination == Destination::FontTable)
                fontBeingDefined_ = parameter;
            else
                group.font = parameter;
            break;
        case Action::FontCharset:
            // Both words write the same map entry, so a \cpg after \fcharset replaces the code
            // page derived from the charset.
            if (group.destination == Destination::FontTable)
                fontCodePages_[fontBeingDefined_] = codePageOfCharset(parameter);
            break;
        case Action::FontCodePage:
            if (group.destination == Destination::FontTable)
                fontCodePages_[fontBeingDefined_] = parameter;
            break;
        case Action::Plain:
            group.font = -1;
            break;
        case Action::Binary:
            break;
        case Action::FontTable:
            // Entries in nested groups inherit this destination. A group that is already skipped
            // stays skipped, so a font table inside one defines nothing.
            if (atGroupHead && group.destination != Destination::Skipped)
                group.destination = Destination::FontTable;
            break;
        case Action::Skip:
            // Groups nested within inherit the skipping, and it lasts until this group closes. The
            // same word further on in a group changes nothing.
            if (atGroupHead)
                group.destination = Destination::Skipped;
            break;
        case Action::Break:
            appendBreak();
            break;
        case Action::Character:
            appendText(known->value);
            break;
        }
    }

    void takeControlSymbol(unsigned char symbol, bool atGroupStart) {
        switch (symbol) {
        case '*': // "{\*": a destination that a reader which does not know it skips
            // Only directly after "{" does the star count. The whole group is skipped from here,
            // even when the word after it is one the reader knows.
            if (atGroupStart) {
                state().destination = Destination::Skipped;
                head_ = GroupHead::AfterStar;
            }
            break;
        case '\\':
        case '{':
        case '}':
            appendText(symbol);
            break;
        case '~':
            appendText(0x00A0);
            break;
        case '-':
            appendText(0x00AD);
            break;
        case '_':
            appendText(0x2011);
            break;
        // A backslash before a markup line break stands for a paragraph break. Of CR LF the CR
        // makes the break, and the lexer then drops the LF, so only one line ends.
        case '\r':
        case '\n':
            appendBreak();
            break;
        default:
            break;
        }
    }

    void appendBreak() {
        appendText('\r');
        appendText('\n');
    }

    // Characters reach the text only from the text destination; UTF-16 surrogates from \uN are paired.
    void appendText(char32_t c) {
        // This test comes before the pairing, so characters in skipped groups cannot separate the
        // two halves of a surrogate pair.
        if (state().destination != Destination::Text)
            return;
        if (pendingHighSurrogate_ != 0) {
            const char32_t high = std::exchange(pendingHighSurrogate_, 0);
            if (isLowSurrogate(c)) {
                text_ += 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00);
                return;
            }
            text_ += ReplacementCharacter;
        }
        if (isHighSurrogate(c))
            pendingHighSurrogate_ = c;
        else if (isLowSurrogate(c))
            text_ += ReplacementCharacter;
        else
            text_ += c;
    }

    // Fonts with a charset of their own read \'xx in its code page, the others in the document's.
    CodePage codePageOf(int font) const {
        // The default font is resolved at each lookup, not when a group opens, so \deff also
        // applies to groups already open. A font without an entry, or whose entry is 0, uses the
        // document's code page.
        const auto it = fontCodePages_.find(font < 0 ? defaultFont_ : font);
        const int number = it == fontCodePages_.end() || it->second == 0 ? documentCodePage_ : it->second;
        return CodePage::byNumber(number);
    }

    GroupState& state() { return groups_.back(); }

    Lexer lexer_;
    // The innermost group is last. state() requires at least one, which holds because the document
    // begins with "{".
    std::vector<GroupState> groups_;
    std::u32string text_;
    int fallbackToSkip_ = 0;
    GroupHead head_ = GroupHead::Body;
    char32_t pendingHighSurrogate_ = 0;
    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    int fontBeingDefined_ = 0;
    std::unordered_map<int, int> fontCodePages_;
};

} // namespace

namespace {

// The document around the text that `writeText` puts into it.
template <typename WriteText> std::string writeAround(const Font& font, WriteText writeText) {
    DocumentWriter writer(font);
    writer.appendMarkup("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset");
    writer.appendNumber(font.charset);
    writer.appendMarkup(" ");
    writer.appendText(fontNameText(font.name));
    // The empty first entry is the automatic colour, which makes the font's colour number 1, the
    // one \cf1 selects. The value holds red, green and blue from the high byte down: 0x1E90FF
    // gives 30, 144 and 255.
    writer.appendMarkup(";}}\r\n{\\colortbl ;\\red");
    writer.appendNumber((font.rgb >> 16) & 0xFF);
    writer.appendMarkup("\\green");
    writer.appendNumber((font.rgb >> 8) & 0xFF);
    writer.appendMarkup("\\blue");
    writer.appendNumber(font.rgb & 0xFF);
    writer.appendMarkup(";}\r\n\\viewkind4\\uc1\\pard\\cf1");
    if (font.bold)
        writer.appendMarkup("\\b");
    if (font.italic)
        writer.appendMarkup("\\i");
    if (font.underline)
        writer.appendMarkup("\\ul");
    if (font.strikeOut)
        writer.appendMarkup("\\strike");
    writer.appendMarkup("\\f0\\fs");
    // RTF measures \fs in half points, so 24 means 12 points.
    writer.appendNumber(font.pointSizeHalf);
    // Without this blank a text that starts with a digit would lengthen the font size.
    writer.appendMarkup(" ");
    writeText(writer);
    writer.appendMarkup("}\r\n");
    return writer.take();
}

} // namespace

// Every line ends in a paragraph mark, the last and the empty ones too, so the lines "a" and "b"
// read back as "a\r\nb\r\n". No lines at all give a document without text.
std::string writeDocument(const std::vector<std::u32string>& lines, const Font& font) {
    return writeAround(font, [&](DocumentWriter& writer) {
        for (const std::u32string& line : lines) {
            writer.appendText(line);
            writer.appendMarkup(DocumentWriter::ParagraphMark);
        }
    });
}

std::string writePageText(std::u32string_view text, const Font& font) {
    return writeAround(font, [&](DocumentWriter& writer) { writer.appendLines(text); });
}

std::u32string readPlainText(std::string_view document) {
    // The prefix must stand at the very start; after a byte order mark or a blank the markup
    // itself is returned as text. It also ensures that the reader's first token opens a group,
    // which PlainTextReader depends on.
    if (!document.starts_with("{\\rtf"))
        return readUnformatted(document);
    return PlainTextReader(document).read();
}

} // namespace platform::rtf
