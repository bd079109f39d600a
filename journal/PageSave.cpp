#include "journal/PageSave.hpp"
#include "cipher/Cipher.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "platform/DateTime.hpp"
#include "platform/Error.hpp"
#include "platform/ModalService.hpp"
#include "platform/WaitCursor.hpp"
#include <QDir>
#include <QFileInfo>

PageSave::PageSave(TMainForm& main, TFormatForm& format) : main_(main), format_(format) {}

void PageSave::run() {
    if (CurrentPassword.isEmpty() && CurrentCustomer.isEmpty())
        return;
    main_.SaveButton->setEnabled(false);
    useFileDateSettings();
    std::u32string page = pageText();

    const QString statusBefore = main_.StatusBar->SimpleText();
    main_.StatusBar->setSimpleText(QStringLiteral("  Encoding... please wait..."));
    encipherIntoPageBuffer(std::move(page));

    const QString name = PageFileName(platform::DateToStr(main_.MonthCalendar->selectedDate()), CurrentCustomer);
    main_.StatusBar->setSimpleText(QStringLiteral("  Saving to file...") + name);
    const QString folder = format_.StoreDirectory->text();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QString path = PageFilePath(folder, name);

    // A name holding a separator would place the page in another folder.
    if (!IsSingleFileName(name))
        throw platform::Error(QStringLiteral("Cannot create file ") + path);
    if (mayWrite(path)) {
        WritePageFile(path, main_.BeforeSave->Characters(), main_.BeforeSave->font());
        showOutcome();
    } else {
        keepWrittenText();
    }
    main_.BeforeSave->ClearText();
    main_.PlaySound(QStringLiteral("write.wav"), true);
    main_.StatusBar->setSimpleText(statusBefore);
}

namespace {

void appendCharacters(std::u32string& text, QStringView characters) {
    const std::size_t at = text.size();
    text.resize(at + static_cast<std::size_t>(characters.size()));
    char32_t* next = text.data() + at;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char16_t unit = characters[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < characters.size() && characters[i + 1].isLowSurrogate())
            *next++ = QChar::surrogateToUcs4(unit, characters[++i].unicode());
        else
            *next++ = unit;
    }
    text.resize(static_cast<std::size_t>(next - text.data()));
}

void appendLine(std::u32string& text, QStringView line) {
    appendCharacters(text, line);
    text += U"\r\n";
}

} // namespace

// The page: date line, time line, then the writing area's lines as it shows them, CR LF after each.
std::u32string PageSave::pageText() {
    std::u32string text;
    text.reserve(static_cast<std::size_t>(main_.MyText->TextLength()) + 64);
    if (main_.IncludeDateCheckBox->isChecked())
        appendLine(text, platform::DateToStr(main_.MonthCalendar->selectedDate()));
    if (main_.IncludeTimeCheckBox->isChecked())
        appendLine(text, platform::TimeToStr(platform::Clock::time()));
    main_.MyText->ForEachLine([&](QStringView line) { appendLine(text, line); });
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
// deciphering line up. The page buffer holds the result until the save is done.
void PageSave::encipherIntoPageBuffer(std::u32string page) {
    const platform::WaitCursor hourglass;
    main_.BeforeSave->ReplaceCharacters(cipher::EncodeWithKey(std::move(page), SessionKey));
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

void PageSave::showOutcome() {
    // The page buffer's text holds a line break after every line, so it gives the writing area its lines.
    if (main_.EncryptionCheckBox->isChecked())
        main_.MyText->ReplaceText(QString::fromStdU32String(main_.BeforeSave->Characters()));
    else
        main_.MyText->ClearText();
}

// A declined overwrite writes nothing, so the new page stays where the customer wrote it.
void PageSave::keepWrittenText() {
    main_.SaveButton->setEnabled(true);
}
