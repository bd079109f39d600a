#pragma once
#include <QDialog>
#include <QList>
#include <functional>
#include <initializer_list>

class QLineEdit;
class QPushButton;

namespace platform {

enum class CloseBox {
    Closes,      // cancels the showing
    DoesNothing, // the window's own buttons are its ways out
};

enum class EscapeKey {
    Closes,         // cancels the showing, as in any Qt dialog
    PressesNothing, // also in a window whose close box closes it
};

// What a window does with its close box (and the window manager's close) and with Escape.
struct FormDialogOptions {
    CloseBox closeBox;
    EscapeKey escapeKey;
};

// A window of the program. Each one declares what its close box and Escape do, and hands over its show and
// activation handlers, the buttons that Enter must not press and the password edits to empty when it closes;
// the events behind them are handled here, each handler run through runHandler.
class FormDialog : public QDialog {
    Q_OBJECT
public:
    FormDialog(QWidget* parent, FormDialogOptions options);

    void done(int result) override;

protected:
    // Runs on each showing by the program; the window system's own show events (a restore) are none.
    void onFormShow(std::function<void()> handler);
    // Runs when the window becomes active in place of another window of the program, not when the program
    // as a whole gets the focus back.
    void onFormActivate(std::function<void()> handler);
    // None of these becomes the default button, so Enter presses none of them.
    void pressNothingOnEnter(std::initializer_list<QPushButton*> buttons);
    // Emptied whenever the window closes, so that no password lingers in the hidden window.
    void emptyOnClose(std::initializer_list<QLineEdit*> passwordEdits);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FormDialogOptions options_;
    std::function<void()> formShow_;
    std::function<void()> formActivate_;
    QList<QLineEdit*> passwordEdits_;
};

} // namespace platform
