#pragma once
#include "platform/dialogs/OpenDialog.hpp"
#include "ui_FileSelectionUnit.h"
#include <QDialog>
#include <string>

// The page viewer: asks for the password and Magic N° again and shows the chosen pages deciphered.
class TFileSelectionForm : public QDialog, public Ui::TFileSelectionForm {
    Q_OBJECT
public:
    explicit TFileSelectionForm(QWidget* parent = nullptr);

    platform::OpenDialog OpenDialog1;

    void FormShow();
    void LabeledEdit1Change();
    void ViewButtonClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool passwordFits(const QString& password) const;
    void prepareOpenDialog();
    void viewChosenFiles(const std::string& viewKey);
};

extern TFileSelectionForm* FileSelectionForm;
