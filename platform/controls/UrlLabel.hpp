#pragma once
#include <QLabel>

namespace platform {

// A web link as a label: underlined, with a pointing hand; blue while the mouse is over it, black when it
// leaves; a click opens its caption in the user's web browser.
class UrlLabel : public QLabel {
    Q_OBJECT
public:
    explicit UrlLabel(QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void keepUnderlined();
    void setTextColour(const QColor& colour);
};

} // namespace platform
