/*
 * Stores text as UTF-32 with every line break as CR LF. Text from either setter is scanned first
 * and rebuilt only if a lone CR or LF turns up; otherwise its buffer is moved in without a copy.
 */
#include "platform/controls/HiddenEdit.hpp"

namespace platform {
namespace {

bool hasLoneLineBreak(const std::u32string& text) {
    const char32_t* const end = text.data() + text.size();
    for (const char32_t* c = text.data(); c != end; ++c) {
        // Nearly every character lies above both.
        if (*c > U'\r')
            continue;
        // After a CR the pointer steps onto the next character, so the LF of a pair is not met
        // again as a lone one.
        if (*c == U'\n' || (*c == U'\r' && (c + 1 == end || *++c != U'\n')))
            return true;
    }
    return false;
}

std::u32string withCrLfBreaks(const std::u32string& text) {
    std::u32string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the CR of a pair lets its LF write the one break.
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            ++i;
        if (text[i] == U'\r' || text[i] == U'\n')
            result += U"\r\n";
        else
            result += text[i];
    }
    return result;
}

} // namespace

HiddenEdit::HiddenEdit(QWidget* parent) : QWidget(parent) {
    hide();
}

void HiddenEdit::ReplaceCharacters(std::u32string text) {
    text_ = hasLoneLineBreak(text) ? withCrLfBreaks(text) : std::move(text);
}

QString HiddenEdit::Text() const {
    return QString::fromStdU32String(text_);
}

void HiddenEdit::ReplaceText(const QString& text) {
    ReplaceCharacters(text.toStdU32String());
}

void HiddenEdit::ClearText() {
    // A page's text is given back, not kept for the next one.
    std::u32string().swap(text_);
}

} // namespace platform
