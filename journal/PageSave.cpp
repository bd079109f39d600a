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
    std::u32string page = pageText();

    const QString statusBefore = main_.StatusBar->SimpleText();
    main_.StatusBar->setSimpleText(QStringLiteral("  Encoding... please wait..."));
    encipherIntoPageBuffer(std::move(page));

    const QString name = PageFileName(platform::DateToStr(main_.MonthCalendar->selectedDate()), CurrentCustomer);
    main_.StatusBar->setSimpleText(QStringLiteral("  Saving to file...") + name);
    const QString folder = format_.StoreDirectory->text();
    CreateStoreDirectory(folder);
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

// The page text put together in one piece of memory: one character a position, CR LF after each line.
class PageText {
public:
    explicit PageText(std::size_t expectedSize) : text_(expectedSize, U'\0') {}

    void addLine(QStringView line) {
        if (text_.size() < used_ + static_cast<std::size_t>(line.size()) + 2)
            text_.resize(2 * (used_ + static_cast<std::size_t>(line.size()) + 2));
        char32_t* next = text_.data() + used_;
        const auto* const units = reinterpret_cast<const char16_t*>(line.utf16());
        for (qsizetype i = 0; i < line.size(); ++i) {
            // A surrogate pair is one character.
            if (QChar::isHighSurrogate(units[i]) && i + 1 < line.size() && QChar::isLowSurrogate(units[i + 1])) {
                *next++ = QChar::surrogateToUcs4(units[i], units[i + 1]);
                ++i;
            } else {
                *next++ = units[i];
            }
        }
        *next++ = U'\r';
        *next++ = U'\n';
        used_ = static_cast<std::size_t>(next - text_.data());
    }

    std::u32string take() {
        text_.resize(used_);
        return std::move(text_);
    }

private:
    std::u32string text_;
    std::size_t used_ = 0;
};

} // namespace

// The page: date line, time line, then the writing area's lines as it shows them, CR LF after each.
std::u32string PageSave::pageText() {
    // Room for every line's break, wrapped lines' included, and both heading lines.
    PageText text(static_cast<std::size_t>(main_.MyText->TextLength() + 2 * main_.MyText->LineCount()) + 128);
    if (main_.IncludeDateCheckBox->isChecked())
        text.addLine(platform::DateToStr(main_.MonthCalendar->selectedDate()));
    if (main_.IncludeTimeCheckBox->isChecked())
        text.addLine(platform::TimeToStr(platform::Clock::time()));
    main_.MyText->ForEachLine([&](QStringView line) { text.addLine(line); });
    return text.take();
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
