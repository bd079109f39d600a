/*
 * Keeps the bar's text in a single stretched, plain-text label, which is its only store, so
 * reading the text back asks the label.
 */
#include "platform/controls/StatusBar.hpp"
#include <QLabel>

namespace platform {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
    setSizeGripEnabled(false);
    text_->setTextFormat(Qt::PlainText);
    addWidget(text_, 1);
}

QString StatusBar::SimpleText() const {
    return text_->text();
}

void StatusBar::setSimpleText(const QString& text) {
    text_->setText(text);
    text_->repaint();
    repaint();
}

} // namespace platform
