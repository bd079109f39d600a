#include "journal/PageSave.hpp"
#include "cipher/Cipher.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "journal/Session.hpp"
#include "platform/app/ModalService.hpp"
#include "platform/app/WaitCursor.hpp"
#include "platform/base/Error.hpp"
#include "platform/text/DateTime.hpp"
#include <QFileInfo>

PageSave::PageSave(TMainForm& main, TFormatForm& format) : main_(main), format_(format) {}

void PageSave::run() {
    if (CurrentPassword.isEmpty() && CurrentCustomer.isEmpty())
        return;
    main_.SaveButton->setEnabled(false);
    useFileDateSettings();
    const QString page = pageText();

    const QString statusBefore = main_.StatusBar->SimpleText();
    main_.StatusBar->setSimpleText(QStringLiteral("  Encoding... please wait..."));
    const QStringList pageLines = encipherIntoPageBuffer(page);

    const QString name = PageFileName(platform::DateToStr(main_.MonthCalendar->selectedDate()), CurrentCustomer);
    main_.StatusBar->setSimpleText(QStringLiteral("  Saving to file...") + name);
    const QString folder = format_.StoreDirectory->text();
    CreateStoreDirectory(folder);
    const QString path = PageFilePath(folder, name);

    // A name holding a separator would place the page in another folder.
    if (!IsSingleFileName(name))
        throw platform::Error(QStringLiteral("Cannot create file ") + path);
    if (mayWrite(path)) {
        WritePageFile(path, pageLines, main_.BeforeSave->font());
        showOutcome(pageLines);
    } else {
        keepWrittenText();
    }
    main_.BeforeSave->Clear();
    main_.PlaySound(QStringLiteral("write.wav"), true);
    main_.StatusBar->setSimpleText(statusBefore);
}

// The page: date line, time line, then the writing area's lines as it shows them.
QString PageSave::pageText() {
    QStringList lines;
    if (main_.IncludeDateCheckBox->isChecked())
        lines << platform::DateToStr(main_.MonthCalendar->selectedDate());
    if (main_.IncludeTimeCheckBox->isChecked())
        lines << platform::TimeToStr(platform::Clock::time());
    lines << main_.MyText->Lines();
    QString text;
    // A forced line break (Shift+Enter) ends its line on screen; the page line ends with CR LF instead.
    for (const QString& line : lines)
        text += QString(line).remove(QChar::LineSeparator) + QStringLiteral("\r\n");
    return text;
}

// Every save makes the file-name format, with blanks, the program-wide date format.
void PageSave::useFileDateSettings() {
    platform::dateSettings().DateSeparator = QStringLiteral(" ");
    FileDateFormat = BuildDateFormat(format_.DayRadioGroup->ItemIndex(), format_.MonthRadioGroup->ItemIndex(),
                                     format_.YearRadioGroup->ItemIndex(), format_.DateRadioGroup->ItemIndex());
    platform::dateSettings().ShortDateFormat = FileDateFormat;
}

// The whole text is enciphered in one piece, line breaks included, so the key positions of the viewer's
// deciphering line up. The page buffer holds the result until the save is done; gives its lines.
QStringList PageSave::encipherIntoPageBuffer(const QString& page) {
    const platform::WaitCursor hourglass;
    const QString enciphered =
        QString::fromStdU32String(cipher::EncodeWithKey<char32_t>(page.toStdU32String(), SessionKey));
    main_.BeforeSave->setText(enciphered);
    QStringList lines = enciphered.split(QStringLiteral("\r\n"));
    // Every line, the last included, ends with a break.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool PageSave::mayWrite(const QString& path) {
    // A folder of that name is no file to overwrite: the write fails on it without a question.
    const QFileInfo existing(path);
    if (!format_.OverWriteWarn->isChecked() || !existing.exists() || existing.isDir())
        return true;
    const int answer = platform::modal().messageBox(
        QStringLiteral("The file: '") + path + QStringLiteral("' already exists. Overwrite ?"),
        QStringLiteral("Overwrite file ?"), platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
    return answer == platform::IDYES;
}

void PageSave::showOutcome(const QStringList& pageLines) {
    if (main_.EncryptionCheckBox->isChecked())
        main_.MyText->setLines(pageLines);
    else
        main_.MyText->Clear();
}

// A declined overwrite writes nothing, so the new page stays where the customer wrote it.
void PageSave::keepWrittenText() {
    main_.SaveButton->setEnabled(true);
}
