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
#include <QTextCursor>
#include <optional>

TFileSelectionForm* FileSelectionForm = nullptr;

namespace {

// Appends the text directly after the edit's current text, as setting the whole text to both would,
// without laying the earlier text out again.
void appendText(platform::RichEdit& edit, const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(plain);
}

qsizetype characterCount(const QString& text) {
    return static_cast<qsizetype>(text.toStdU32String().size());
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

void TFileSelectionForm::viewChosenFiles(const std::string& viewKey) {
    platform::RichEdit& text = *MainForm->MyText;
    text.Clear();
    text.AddLine(QStringLiteral("Viewing files :"));
    text.AddLine(QString());

    const platform::WaitCursor hourglass;
    for (const QString& file : OpenDialog1.Files) {
        Provisory->Clear();
        Provisory->setText(ReadPageText(file));
        const QString page = Provisory->Text();
        if (text.TextLength() + page.size() > RichEditCapacity)
            throw platform::Error(QStringLiteral("Failed to Load Stream"));
        text.AddLine(QStringLiteral("File name: ") + PageFileTitle(file));
        text.AddLine(QStringLiteral("File size: ") + QString::number(characterCount(page)) + QStringLiteral(" bytes"));
        text.AddLine(QString());
        appendText(text, QString::fromStdU32String(cipher::DecodeWithKey<char32_t>(page.toStdU32String(), viewKey)));
        text.AddLine(QStringLiteral("------ End of Page ------"));
        text.AddLine(QString());
    }
    MainForm->PlaySound(QStringLiteral("valid.wav"), true);
    text.AddLine(QStringLiteral("Total viewed files: ") + QString::number(OpenDialog1.Files.size()));
}
