#pragma once
#include <QLabel>

class QTextLayout;

namespace platform {

// A plain-text label that wraps at word boundaries, and inside a word too long for one line, so that a
// long name is never cut off. Its height for a width tells how tall it must be to show the whole text.
class WrappingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of at most `width` pixels; returns the height of all lines.
    qreal layOut(QTextLayout& layout, qreal width) const;
    int frameExtent() const;
};

} // namespace platform
