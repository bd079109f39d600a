#pragma once
#include <QString>
#include <string>

class TFormatForm;
class TMainForm;

// One press of "Save": the writing area, headed by the date and time lines, enciphered with the session
// key and written as the page file of the calendar's date into the store directory.
class PageSave {
public:
    PageSave(TMainForm& main, TFormatForm& format);

    void run();

private:
    void useFileDateSettings();
    std::u32string pageText();
    void encipherIntoPageBuffer(std::u32string page);
    bool mayWrite(const QString& path);
    void showOutcome();
    void keepWrittenText();

    TMainForm& main_;
    TFormatForm& format_;
};
