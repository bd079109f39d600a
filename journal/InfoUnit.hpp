#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "ui_InfoUnit.h"

// The About box: version, logo and the address of the web site.
class TInfoForm : public platform::FormDialog, public Ui::TInfoForm {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    void BitBtn3Click();
};

extern TInfoForm* InfoForm;
