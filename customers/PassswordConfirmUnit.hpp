#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "ui_PassswordConfirmUnit.h"
#include <QRect>
#include <QSize>

// Asks for the session's password once more before the customer's record is removed.
class TPasswordConfirmationForm : public platform::FormDialog, public Ui::TPasswordConfirmationForm {
    Q_OBJECT
public:
    explicit TPasswordConfirmationForm(QWidget* parent = nullptr);

    void BitBtn2Click();
    void FormShow();
    void BitBtn1Click();
    void FormActivate();

private:
    void deleteCustomer(const QString& customerId);
    void makeRoomForCustomerId();

    // The layout's places, from which a long customer ID moves the controls below it down.
    QRect label1Place_;
    QRect label2Place_;
    QRect edit1Place_;
    QSize clientSize_;
};

extern TPasswordConfirmationForm* PasswordConfirmationForm;
