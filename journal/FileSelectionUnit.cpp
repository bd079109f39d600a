#include "journal/FileSelectionUnit.hpp"
#include "cipher/Cipher.hpp"
#include "customers/CustomerRecord.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "journal/Session.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/ModalService.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/WaitCursor.hpp"
#include "platform/app/Windows.hpp"
#include "platform/base/Error.hpp"
#include "platform/base/Wipe.hpp"
#include "platform/controls/PasswordEdit.hpp"
#include "platform/text/DateTime.hpp"
#include <optional>

TFileSelectionForm* FileSelectionForm = nullptr;

namespace {

// What a line break ends in the text as the writing area takes it: the paragraph.
bool endsParagraph(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1;
}

// The view's text, put together as appending lines to the writing area one by one would make it.
class ViewedText {
public:
    // A line after the last one, followed by a line break; a paragraph left open is closed first.
    void addLine(const QString& line) {
        if (!text_.empty() && !endsParagraph(text_.back()))
            text_ += U"\r\n";
        text_ += line.toStdU32String();
        text_ += U"\r\n";
    }
    // Directly after the text, as it stands.
    void append(std::u32string_view text) { text_ += text; }

    qsizetype size() const { return static_cast<qsizetype>(text_.size()); }
    QString text() const { return QString::fromStdU32String(text_); }

private:
    std::u32string text_;
};

// One chosen file: its name and size lines, its page deciphered, the end line. The viewer's hidden edit
// holds the page as loaded.
void appendPage(ViewedText& viewed, platform::HiddenEdit& loaded, const QString& file, const std::string& viewKey) {
    loaded.ClearText();
    loaded.ReplaceCharacters(ReadPageCharacters(file));
    const std::u32string& page = loaded.Characters();
    if (viewed.size() + static_cast<qsizetype>(page.size()) > RichEditCapacity)
        throw platform::Error(QStringLiteral("Failed to Load Stream"));
    viewed.addLine(QStringLiteral("File name: ") + PageFileTitle(file));
    viewed.addLine(QStringLiteral("File size: ") + QString::number(page.size()) + QStringLiteral(" bytes"));
    viewed.addLine(QString());
    viewed.append(cipher::DecodeWithKey<char32_t>(page, viewKey));
    viewed.addLine(QStringLiteral("------ End of Page ------"));
    viewed.addLine(QString());
}

} // namespace

// Escape closes nothing; only the close box does.
TFileSelectionForm::TFileSelectionForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::Closes, platform::EscapeKey::PressesNothing}) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -12, true));
    Label2->setFont(platform::makeFont(QStringLiteral("MS Sans Serif"), -13, true));
    platform::showStars(LabeledEdit1);
    UpDown1->setAssociate(MagicNComboBox);
    UpDown1->setRange(0, 999);
    UpDown1->setPosition(0);
    ViewButton->setIcon(platform::pictureIcon(QStringLiteral("padlock.svg")));
    ViewButton->setIconSize(QSize(24, 24));
    // Neither the default nor the cancel button: Enter presses nothing.
    pressNothingOnEnter({ViewButton});
    emptyOnClose({LabeledEdit1});
    onFormShow([this] { FormShow(); });
    OpenDialog1.settings.title = QStringLiteral("Select the files to view....");
    platform::fixClientSize(this, QSize(246, 177));
    platform::setHelpContext(this, 8);
    platform::bind(LabeledEdit1, &QLineEdit::textChanged, this, &TFileSelectionForm::LabeledEdit1Change);
    platform::bind(ViewButton, &QPushButton::clicked, this, &TFileSelectionForm::ViewButtonClick);
}

void TFileSelectionForm::FormShow() {
    Label2->setText(QStringLiteral("Hi ") + CurrentCustomer);
    platform::emptyPasswordEdit(LabeledEdit1);
    MagicNComboBox->setText(QStringLiteral("0"));
    ViewButton->setEnabled(false);
    OpenDialog1.settings.filters = {{QStringLiteral("All files"), QStringLiteral("*.*")}};
    OpenDialog1.settings.filterIndex = 1;
    LabeledEdit1->setFocus();
}

void TFileSelectionForm::LabeledEdit1Change() {
    ViewButton->setEnabled(!LabeledEdit1->text().isEmpty());
}

void TFileSelectionForm::ViewButtonClick() {
    const QString password = LabeledEdit1->text();
    if (password.isEmpty()) {
        done(1);
        return;
    }
    if (!passwordFits(password)) {
        platform::modal().showMessage(QStringLiteral("Sorry, you cannot view those files because there is something "
                                                     "wrong in your password and/or Magic N°"));
        done(1);
        return;
    }
    prepareOpenDialog();
    const int magicNumber = platform::StrToInt(MagicNComboBox->text());
    std::string viewKey = cipher::MakeSessionKey(password.toStdU32String(), magicNumber);
    const platform::WipeAtScopeEnd viewKeyWiped(viewKey);
    if (!OpenDialog1.Execute(this, FormatForm->StoreDirectory->text())) {
        done(1);
        return;
    }
    viewChosenFiles(viewKey);
    done(1);
}

bool TFileSelectionForm::passwordFits(const QString& password) const {
    // A missing record fits no password.
    std::optional<CustomerRecord> record = CustomerRecord::find(CurrentCustomer);
    return record && record->passwordFits(password);
}

void TFileSelectionForm::prepareOpenDialog() {
    const QString extension = PageFileExtension(CurrentCustomer);
    OpenDialog1.settings.filters = {{CurrentCustomer + QStringLiteral(" files"), QStringLiteral("*.") + extension}};
    OpenDialog1.settings.defaultExtension = extension;
    OpenDialog1.settings.filterIndex = 1;
}

// The whole view reaches the writing area in one piece: appending page by page would lay the growing text
// out and count it again after every line.
void TFileSelectionForm::viewChosenFiles(const std::string& viewKey) {
    ViewedText viewed;
    viewed.addLine(QStringLiteral("Viewing files :"));
    viewed.addLine(QString());

    platform::RichEdit& area = *MainForm->MyText;
    const platform::WaitCursor hourglass;
    try {
        for (const QString& file : OpenDialog1.Files)
            appendPage(viewed, *Provisory, file, viewKey);
    } catch (...) {
        // A file that fails leaves the pages before it in the writing area, and the view ends there.
        area.ReplaceText(viewed.text());
        throw;
    }
    area.ReplaceText(viewed.text());
    MainForm->PlaySound(QStringLiteral("valid.wav"), true);
    area.AddLine(QStringLiteral("Total viewed files: ") + QString::number(OpenDialog1.Files.size()));
}
