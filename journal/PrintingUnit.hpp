#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "ui_PrintingUnit.h"

// Prints the writing area on the default printer, after adding the typed text, the time and the date to
// it when asked. Its choices are kept in its controls for the whole run.
class TPrintingForm : public platform::FormDialog, public Ui::TPrintingForm {
    Q_OBJECT
public:
    explicit TPrintingForm(QWidget* parent = nullptr);

    void FormActivate();
    void AddTextClick();
    void BitBtn1Click();

private:
    void makeAdditions();
};

extern TPrintingForm* PrintingForm;
