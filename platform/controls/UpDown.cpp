/*
 * Keeps an integer position within a range and moves it by one for each arrow click. Both buttons
 * go through step, which first takes over a number typed in the associated edit, then lets
 * setPosition clamp the result and write it back.
 */
#include "platform/controls/UpDown.hpp"
#include <QLineEdit>
#include <QToolButton>

namespace platform {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setAssociate(QLineEdit* edit) {
    associate_ = edit;
}

// Needs min no greater than max, as qBound does. The edit keeps its old text until the next
// setPosition.
void UpDown::setRange(int min, int max) {
    min_ = min;
    max_ = max;
    position_ = qBound(min_, position_, max_);
}

void UpDown::setPosition(int position) {
    position_ = qBound(min_, position, max_);
    if (associate_)
        associate_->setText(QString::number(position_));
}

void UpDown::step(int delta) {
    // Start from what the edit holds when it is a number in range, as the user may have typed one.
    if (associate_) {
        bool ok = false;
        // With the range 0 to 100, a typed 250 becomes 100, and a step down then writes 99.
        const int typed = associate_->text().trimmed().toInt(&ok);
        if (ok)
            position_ = qBound(min_, typed, max_);
    }
    setPosition(position_ + delta);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace platform
