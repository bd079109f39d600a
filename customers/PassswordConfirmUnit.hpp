#pragma once
#include "ui_PassswordConfirmUnit.h"
#include <QDialog>

// Asks for the session's password once more before the customer's record is removed.
class TPasswordConfirmationForm : public QDialog, public Ui::TPasswordConfirmationForm {
    Q_OBJECT
public:
    explicit TPasswordConfirmationForm(QWidget* parent = nullptr);

    void BitBtn2Click();
    void FormShow();
    void BitBtn1Click();
    void FormActivate();

    // "Abort" and "Proceed" are the only ways out: Escape and the window manager's close do nothing.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void deleteCustomer(const QString& customerId);
};

extern TPasswordConfirmationForm* PasswordConfirmationForm;
