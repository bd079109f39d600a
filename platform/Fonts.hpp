#pragma once
#include <QFont>
#include <QString>

namespace platform {

// A font given as the layouts give it: a family and a height; a negative height is the character
// height in pixels, a positive one the cell height.
inline QFont makeFont(const QString& family, int height, bool bold = false) {
    QFont font(family);
    font.setPixelSize(height < 0 ? -height : qMax(1, height * 3 / 4));
    font.setBold(bold);
    return font;
}

} // namespace platform
