#include "platform/controls/RadioGroup.hpp"
#include <QButtonGroup>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
    connect(group_, &QButtonGroup::buttonClicked, this, &RadioGroup::Click);
    connect(group_, &QButtonGroup::buttonToggled, this, &RadioGroup::keepOneTabStop);
}

void RadioGroup::setItems(const QStringList& items) {
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        group_->addButton(button, static_cast<int>(buttons_.size()));
        button->show();
        buttons_.push_back(button);
    }
    placeButtons();
    keepOneTabStop();
}

QStringList RadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_)
        items << button->text();
    return items;
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    const int last = static_cast<int>(buttons_.size()) - 1;
    index = qBound(-1, index, last);
    if (index >= 0) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; "none" needs the exclusion lifted for a moment.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
    keepOneTabStop();
}

// Tab enters the group on its chosen item, or on the first when none is chosen.
void RadioGroup::keepOneTabStop() {
    const int stop = qMax(0, ItemIndex());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(static_cast<int>(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    placeButtons();
}

// A caption a little too wide for the group is set a little narrower rather than cut.
void RadioGroup::fitCaption(QRadioButton* button, int width) {
    QFont font = this->font();
    for (int stretch = 100; stretch >= 85; stretch -= 3) {
        font.setStretch(stretch);
        button->setFont(font);
        if (button->sizeHint().width() <= width)
            return;
    }
}

// The items share the height below the caption evenly, one below the other.
void RadioGroup::placeButtons() {
    if (buttons_.empty())
        return;
    const QRect area = contentsRect().adjusted(4, 2, -1, -2);
    const int slot = area.height() / static_cast<int>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        fitCaption(buttons_[i], area.width());
        const int height = buttons_[i]->sizeHint().height();
        const int top = area.top() + static_cast<int>(i) * slot + (slot - height) / 2;
        buttons_[i]->setGeometry(area.left(), top, area.width(), height);
    }
}

} // namespace platform
