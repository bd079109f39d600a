#pragma once
#include <QObject>

class QWidget;

namespace platform {

class HelpViewer;

// A window's help context number; F1 in the window opens the topic of that number. 0 is none.
void setHelpContext(QWidget* window, int number);
// The number of the first of `widget` and its parents, up to its window, that has one; 0 when none has.
int helpContextOf(const QWidget* widget);

// The application's help file (Application::HelpFile()) at its contents, or at the topic of a number.
// Throw Error when the file cannot be read.
void showHelpContents();
void showHelpContext(int number);

// The help window, once help was first shown; null before.
HelpViewer* helpViewer();

// Installed on the application: F1 opens the topic of the help context of the window that has the focus.
class HelpKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
