#pragma once
#include <QStatusBar>

class QLabel;

namespace platform {

// A status bar in simple mode: one text across its width, repainted at once when it changes, so that it
// shows while a long step keeps the event loop from running.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString SimpleText() const;
    void setSimpleText(const QString& text);

private:
    QLabel* text_;
};

} // namespace platform
