#include "journal/FileSelectionUnit.hpp"
#include "platform/Help.hpp"
#include "platform/Windows.hpp"

TFileSelectionForm* FileSelectionForm = nullptr;

TFileSelectionForm::TFileSelectionForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Please, confirm your Password & Magic N°"));
    platform::fixClientSize(this, QSize(246, 177));
    platform::setHelpContext(this, 8);
}
