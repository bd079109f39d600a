#pragma once
#include <QFont>
#include <QString>
#include <QTextLayout>

// The lines of a paragraph laid out by itself in that font at that width, wrapped as the writing area wraps
// (at word boundaries, or anywhere in a word longer than the line).
inline int linesOfParagraph(const QString& paragraph, const QFont& font, const QPaintDevice* device, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, font, device);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}
