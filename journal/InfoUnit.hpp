#pragma once
#include "ui_InfoUnit.h"
#include <QDialog>

// The About box: version, logo and the address of the web site.
class TInfoForm : public QDialog, public Ui::TInfoForm {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    void BitBtn3Click();
};

extern TInfoForm* InfoForm;
