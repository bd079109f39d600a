/*
 * Measures and paints the label's text through one layout routine, so the height reported for a
 * width and the lines drawn at that width follow the same breaks. Both callers first take the
 * frame and margins off the space, then let layOut fill a layout of their own.
 */
#include "platform/controls/WrappingLabel.hpp"
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace platform {

qreal WrappingLabel::layOut(QTextLayout& layout, qreal width) const {
    // Only the horizontal part goes to the layout; paintEvent handles the vertical part itself.
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text());
    layout.setFont(font());
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int WrappingLabel::frameExtent() const {
    return 2 * (frameWidth() + margin());
}

int WrappingLabel::heightForWidth(int width) const {
    QTextLayout layout;
    // A width smaller than the frame and margins would go negative: 8 less an extent of 10 is
    // raised to 1.
    const qreal textHeight = layOut(layout, std::max(1, width - frameExtent()));
    // Rounded up so that a fractional last line still fits: 31.2 gives 32.
    return static_cast<int>(std::ceil(std::max(textHeight, qreal(fontMetrics().height())))) + frameExtent();
}

// The text on one line; at more lines the label can be as narrow as its widest character.
QSize WrappingLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(text()) + frameExtent(), metrics.height() + frameExtent());
}

QSize WrappingLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.maxWidth() + frameExtent(), metrics.height() + frameExtent());
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout;
    const qreal textHeight = layOut(layout, area.width());
    // With an area 60 high and text 40 high, centring moves the text down 10 and bottom alignment
    // 20.
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - textHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - textHeight;
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

} // namespace platform
