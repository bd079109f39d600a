#include "customers/PassswordConfirmUnit.hpp"
#include "platform/Windows.hpp"

TPasswordConfirmationForm* PasswordConfirmationForm = nullptr;

TPasswordConfirmationForm::TPasswordConfirmationForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Please, confirm the corresponding password to..."));
    platform::fixClientSize(this, QSize(395, 92));
}
