#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "ui_KeyUnit.h"

// The identification dialog: the one way into a session.
class TKeyForm : public platform::FormDialog, public Ui::TKeyForm {
    Q_OBJECT
public:
    explicit TKeyForm(QWidget* parent = nullptr);

    void BitBtn1Click();
    void BitBtn3Click();
    void FormShow();
    void HidePasswordClick();
    void BitBtn2Click();

private:
    // Looks the customer up, creating a new one; false when the password does not fit a known customer.
    bool admitCustomer(const QString& customerId, const QString& password);
    // Shows why a new customer cannot be made with these, if so.
    bool newCustomerAllowed(const QString& customerId, const QString& password);
    void openSession(const QString& customerId, const QString& password, int magicNumber);
    void resetFields();
};

extern TKeyForm* KeyForm;
