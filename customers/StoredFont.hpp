#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

// The writing area's font as the customer record holds it. A height is in pixels, negative for the
// character height and positive for the cell height; a size is in points; a colour is 0x00BBGGRR, or a
// system colour with the top bit set.

// The font's character height, as a negative height.
int StoredFontHeight(const QFont& font, int pixelsPerInch);
// The font's size in points, from its height.
int StoredFontSize(const QFont& font, int pixelsPerInch);
// 0 asks for the default height, which leaves the font's height as it is.
void ApplyStoredFontHeight(QFont& font, int height);
// Sets the height from the size: size × pixels per inch / 72, to the nearest whole number.
void ApplyStoredFontSize(QFont& font, int size, int pixelsPerInch);

int StoredColor(const QColor& color);
// System colours are taken from `system`.
QColor ColorFromStored(int value, const QPalette& system);
