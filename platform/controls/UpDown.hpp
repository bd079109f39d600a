#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

// Two arrow buttons bound to an edit: they step a position between Min and Max, without wrapping, and
// write it into the edit. The edit itself takes any text.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit);
    void setRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void setPosition(int position);

    void stepUp() { step(+1); }
    void stepDown() { step(-1); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);

    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

} // namespace platform
