#pragma once
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace platform {

// A framed group of radio buttons whose choice is one index: 0 for the first item, -1 for none. An index
// set from outside is brought into range: past the last item gives the last, below -1 gives -1. The group
// is one tab stop; the arrow keys move the choice within it.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList Items() const;

    int ItemIndex() const;
    void setItemIndex(int index);

signals:
    // The user chose an item.
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();
    void fitCaption(QRadioButton* button, int width);
    void keepOneTabStop();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

} // namespace platform
