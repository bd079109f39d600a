#include "journal/InfoUnit.hpp"
#include "platform/Windows.hpp"

TInfoForm* InfoForm = nullptr;

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Info..."));
    platform::fixClientSize(this, QSize(434, 263));
}
