#pragma once
#include "ui_InfoUnit.h"
#include <QDialog>

// The About box: version, logo and the address of the web site.
class TInfoForm : public QDialog, public Ui::TInfoForm {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    void BitBtn3Click();

    // "OK" is the only way out: Escape and the window manager's close do nothing.
    void reject() override;
};

extern TInfoForm* InfoForm;
