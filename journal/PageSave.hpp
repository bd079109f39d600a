#pragma once
#include <QString>
#include <QStringList>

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
    QString pageText();
    QStringList encipherIntoPageBuffer(const QString& page);
    bool mayWrite(const QString& path);
    void showOutcome(const QStringList& pageLines);
    void keepWrittenText();

    TMainForm& main_;
    TFormatForm& format_;
};
