#include "customers/StoredFont.hpp"
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// a × b / c rounded half away from zero, kept within int.
int scaled(int a, int b, int c) {
    const double exact = static_cast<double>(a) * b / c;
    return static_cast<int>(std::clamp<long long>(std::llround(exact), INT_MIN + 1, INT_MAX));
}

constexpr unsigned SystemColorFlag = 0x80000000u;

} // namespace

int StoredFontHeight(const QFont& font, int pixelsPerInch) {
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    return -std::max(1, static_cast<int>(std::lround(font.pointSizeF() * pixelsPerInch / 72.0)));
}

int StoredFontSize(const QFont& font, int pixelsPerInch) {
    return -scaled(StoredFontHeight(font, pixelsPerInch), 72, pixelsPerInch);
}

void ApplyStoredFontHeight(QFont& font, int height) {
    if (height < 0)
        font.setPixelSize(-height);
    else if (height > 0)
        // The cell height holds the internal leading too; the character takes about three quarters of it.
        font.setPixelSize(std::max(1, height / 4 * 3 + height % 4 * 3 / 4));
}

void ApplyStoredFontSize(QFont& font, int size, int pixelsPerInch) {
    ApplyStoredFontHeight(font, -scaled(size, pixelsPerInch, 72));
}

int StoredColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb.blue() << 16 | rgb.green() << 8 | rgb.red();
}

QColor ColorFromStored(int value, const QPalette& system) {
    const auto bits = static_cast<unsigned>(value);
    if (bits & SystemColorFlag) {
        switch (bits & 0xFFu) {
        case 5: // window background
            return system.color(QPalette::Base);
        case 13: // selection
            return system.color(QPalette::Highlight);
        case 14: // selected text
            return system.color(QPalette::HighlightedText);
        case 15: // button face
            return system.color(QPalette::Button);
        case 18: // button text
            return system.color(QPalette::ButtonText);
        default: // window text, and any other text colour
            return system.color(QPalette::Text);
        }
    }
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>(bits >> 8 & 0xFFu),
                  static_cast<int>(bits >> 16 & 0xFFu));
}
