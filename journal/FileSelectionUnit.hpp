#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "platform/dialogs/OpenDialog.hpp"
#include "ui_FileSelectionUnit.h"
#include <string>

// The page viewer: asks for the password and Magic N° again and shows the chosen pages deciphered.
class TFileSelectionForm : public platform::FormDialog, public Ui::TFileSelectionForm {
    Q_OBJECT
public:
    explicit TFileSelectionForm(QWidget* parent = nullptr);

    platform::OpenDialog OpenDialog1;

    void FormShow();
    void LabeledEdit1Change();
    void ViewButtonClick();

private:
    bool passwordFits(const QString& password) const;
    void prepareOpenDialog();
    void viewChosenFiles(const std::string& viewKey);
};

extern TFileSelectionForm* FileSelectionForm;
