/*
 * Styles a label as a link and opens its text as a URL on a left click. Mouse enter and leave swap
 * only the palette's text colour, while font changes pass through changeEvent, which puts the
 * underline back.
 */
#include "platform/controls/UrlLabel.hpp"
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace platform {

UrlLabel::UrlLabel(QWidget* parent) : QLabel(parent) {
    keepUnderlined();
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setTextColour(Qt::black);
}

// Whatever font a layout gives the label, it stays underlined.
void UrlLabel::keepUnderlined() {
    // setFont raises a FontChange event that comes back here through changeEvent; this return ends
    // the recursion.
    if (font().underline())
        return;
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void UrlLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        keepUnderlined();
}

void UrlLabel::setTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void UrlLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    setTextColour(Qt::blue);
}

void UrlLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    setTextColour(Qt::black);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release after dragging off the label opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(QUrl(text(), QUrl::StrictMode));
}

} // namespace platform
