#pragma once
#include "ui_PrintingUnit.h"
#include <QDialog>

// Prints the writing area on the default printer, after adding the typed text, the time and the date to
// it when asked. Its choices are kept in its controls for the whole run.
class TPrintingForm : public QDialog, public Ui::TPrintingForm {
    Q_OBJECT
public:
    explicit TPrintingForm(QWidget* parent = nullptr);

    void FormActivate();
    void AddTextClick();
    void BitBtn1Click();

protected:
    void changeEvent(QEvent* event) override;
    // No cancel button: Escape leaves the window open; only the close box closes it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void makeAdditions();
};

extern TPrintingForm* PrintingForm;
