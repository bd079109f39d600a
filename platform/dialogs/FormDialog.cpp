#include "platform/dialogs/FormDialog.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Windows.hpp"
#include "platform/controls/PasswordEdit.hpp"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

namespace platform {

FormDialog::FormDialog(QWidget* parent, FormDialogOptions options) : QDialog(parent), options_(options) {}

void FormDialog::onFormShow(std::function<void()> handler) {
    formShow_ = std::move(handler);
}

void FormDialog::onFormActivate(std::function<void()> handler) {
    formActivate_ = std::move(handler);
}

void FormDialog::pressNothingOnEnter(std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* button : buttons)
        button->setAutoDefault(false);
}

void FormDialog::emptyOnClose(std::initializer_list<QLineEdit*> passwordEdits) {
    passwordEdits_.append(passwordEdits);
}

void FormDialog::done(int result) {
    for (QLineEdit* edit : passwordEdits_)
        emptyPasswordEdit(edit);
    QDialog::done(result);
}

void FormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (formShow_ && !event->spontaneous())
        runHandler(formShow_);
}

void FormDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only a window with an activation handler takes part in telling activations apart: the others stay out
    // of the record of the window that was active last.
    if (formActivate_ && event->type() == QEvent::ActivationChange && isActiveWindow() && isFormActivation(this))
        runHandler(formActivate_);
}

void FormDialog::keyPressEvent(QKeyEvent* event) {
    if (options_.escapeKey == EscapeKey::PressesNothing && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormDialog::closeEvent(QCloseEvent* event) {
    // Closing a hidden window is no press of its close box.
    if (options_.closeBox == CloseBox::DoesNothing && isVisible()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace platform
