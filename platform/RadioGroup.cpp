/*
 * A group box that builds one radio button per item and keeps at most one of them checked. The
 * choice lives only in the buttons, so replacing the items also drops it, leaving index -1 until a
 * new one is set.
 */
#include "platform/RadioGroup.hpp"
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {}

void RadioGroup::setItems(const QStringList& items) {
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        // Exclusive by hand, so that "no item chosen" stays possible.
        button->setAutoExclusive(false);
        // clicked comes from a press, not from setChecked, so setItemIndex does not emit Click.
        // The loop also checks a pressed button again that was already chosen, which the press
        // alone would have switched off.
        connect(button, &QRadioButton::clicked, this, [this, button] {
            for (QRadioButton* other : buttons_)
                other->setChecked(other == button);
            emit Click();
        });
        buttons_.push_back(button);
    }
    placeButtons();
}

QStringList RadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_)
        items << button->text();
    return items;
}

int RadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    const int last = static_cast<int>(buttons_.size()) - 1;
    // With two items, 5 becomes 1 and -7 becomes -1; with none, last is -1 and so is the result.
    index = qBound(-1, index, last);
    for (int i = 0; i <= last; ++i)
        buttons_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    placeButtons();
}

// The items share the height below the caption evenly, one below the other.
void RadioGroup::placeButtons() {
    // Without buttons the division below would be by zero.
    if (buttons_.empty())
        return;
    const QRect area = contentsRect().adjusted(8, 2, -4, -2);
    const int slot = area.height() / static_cast<int>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int height = buttons_[i]->sizeHint().height();
        // In an area 60 high, two buttons of height 20 get slots of 30 and start 5 and 35 below
        // its top.
        const int top = area.top() + static_cast<int>(i) * slot + (slot - height) / 2;
        buttons_[i]->setGeometry(area.left(), top, area.width(), height);
    }
}

} // namespace platform
