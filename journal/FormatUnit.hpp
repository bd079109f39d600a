#pragma once
#include "platform/dialogs/FormDialog.hpp"
#include "ui_FormatUnit.h"
#include <QString>

// The file-name date format last built.
extern QString FileDateFormat;

// The format pieces of the day, month, year and order choices, joined by "/".
QString BuildDateFormat(int dayIndex, int monthIndex, int yearIndex, int orderIndex);

// How page files are named and where they go. Its controls are the settings themselves: the page save
// and the preferences read and set them directly, so closing it by its close box keeps every choice.
class TFormatForm : public platform::FormDialog, public Ui::TFormatForm {
    Q_OBJECT
public:
    explicit TFormatForm(QWidget* parent = nullptr);

    void BitBtn1Click();
    void ShowCalendarCheckBoxClick();
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
};

extern TFormatForm* FormatForm;
