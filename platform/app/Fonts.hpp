#pragma once
#include <QFont>
#include <QString>

namespace platform {

// A font given as the layouts give it: a family and a height; a negative height is the character
// height in pixels, a positive one the cell height.
inline QFont makeFont(const QString& family, int height, bool bold = false) {
    // The layouts' narrow dialog face is rarely installed; without a hint the desktop would put a much
    // wider face in its place and cut the captions short.
    static const bool substituted = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(family);
    font.setPixelSize(height < 0 ? -height : qMax(1, height * 3 / 4));
    font.setBold(bold);
    return font;
}

} // namespace platform
