#pragma once
#include <QWidget>

class QTextBrowser;

namespace platform {

// The program's help window: the help document, opened at one of its anchors, which it shows at its top.
// Escape and its button "Close" close it.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows `file` at the anchor `topic` and brings the window up. Throws Error when the file cannot be
    // read.
    void showTopic(const QString& file, const QString& topic);

    QTextBrowser* browser() const { return browser_; }
    // The anchor last asked for.
    QString topic() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void leaveRoomBelowTheEnd();

    QTextBrowser* browser_;
};

} // namespace platform
