#include "journal/PrintingUnit.hpp"
#include "platform/Windows.hpp"

TPrintingForm* PrintingForm = nullptr;

TPrintingForm::TPrintingForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral(" Print..."));
    platform::fixClientSize(this, QSize(339, 184));
}
