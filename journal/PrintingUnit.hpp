#pragma once
#include <QDialog>

class TPrintingForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintingForm(QWidget* parent = nullptr);
};

extern TPrintingForm* PrintingForm;
