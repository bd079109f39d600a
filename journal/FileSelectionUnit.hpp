#pragma once
#include "platform/OpenDialog.hpp"
#include <QDialog>

// The page viewer: asks for the password and Magic N° again and shows the chosen pages deciphered.
class TFileSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileSelectionForm(QWidget* parent = nullptr);

    platform::OpenDialog OpenDialog1;
};

extern TFileSelectionForm* FileSelectionForm;
