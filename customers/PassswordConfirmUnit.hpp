#pragma once
#include <QDialog>

class TPasswordConfirmationForm : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordConfirmationForm(QWidget* parent = nullptr);
};

extern TPasswordConfirmationForm* PasswordConfirmationForm;
