#pragma once
#include "ui_KeyUnit.h"
#include <QDialog>

// The identification dialog: the one way into a session.
class TKeyForm : public QDialog, public Ui::TKeyForm {
    Q_OBJECT
public:
    explicit TKeyForm(QWidget* parent = nullptr);

    void BitBtn1Click();
    void BitBtn3Click();
    void FormShow();
    void HidePasswordClick();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TKeyForm* KeyForm;
