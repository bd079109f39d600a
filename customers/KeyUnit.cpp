#include "customers/KeyUnit.hpp"
#include "cipher/Cipher.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/Preferences.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PageFile.hpp"
#include "journal/Session.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/ModalService.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Windows.hpp"
#include "platform/base/Wipe.hpp"
#include "platform/controls/PasswordEdit.hpp"
#include "platform/text/DateTime.hpp"
#include <optional>

TKeyForm* KeyForm = nullptr;

namespace {

// Characters as the customer sees them, not UTF-16 units.
qsizetype characterCount(const QString& text) {
    // A character outside the basic plane takes two UTF-16 units but one UTF-32 unit: an ID of two
    // emoji has a QString size of 4, yet counts as 2 and is refused.
    return static_cast<qsizetype>(text.toStdU32String().size());
}

} // namespace

// "Enter" and "Abort" are the only ways out: Escape and the window manager's close do nothing.
TKeyForm::TKeyForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::DoesNothing, platform::EscapeKey::PressesNothing}) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -13, true));
    platform::showStars(LabeledEdit2);
    UpDown1->setAssociate(MagicNComboBox);
    UpDown1->setRange(0, 999);
    UpDown1->setPosition(0);
    const std::pair<QPushButton*, const char*> glyphs[] = {
        {BitBtn1, "enter.svg"}, {BitBtn3, "clear.svg"}, {BitBtn2, "abort.svg"}};
    for (const auto& [button, picture] : glyphs)
        button->setIcon(platform::pictureIcon(QString::fromLatin1(picture)));
    pressNothingOnEnter({BitBtn1, BitBtn3, BitBtn2});
    emptyOnClose({LabeledEdit2});
    onFormShow([this] { FormShow(); });
    platform::fixClientSize(this, QSize(301, 223));
    platform::setHelpContext(this, 7);
    platform::bind(BitBtn1, &QPushButton::clicked, this, &TKeyForm::BitBtn1Click);
    platform::bind(BitBtn3, &QPushButton::clicked, this, &TKeyForm::BitBtn3Click);
    platform::bind(BitBtn2, &QPushButton::clicked, this, &TKeyForm::BitBtn2Click);
    platform::bind(HidePassword, &QCheckBox::toggled, this, &TKeyForm::HidePasswordClick);
}

// Leaves HidePassword alone, so clearing the fields by button does not change whether the password
// is masked.
void TKeyForm::resetFields() {
    LabeledEdit1->clear();
    platform::emptyPasswordEdit(LabeledEdit2);
    MagicNComboBox->setText(QStringLiteral("0"));
}

void TKeyForm::FormShow() {
    resetFields();
    // Undoes an unchecked box left by the customer or by a restored "HP", so each showing starts
    // with the password hidden.
    HidePassword->setChecked(true);
    LabeledEdit1->setFocus();
}

void TKeyForm::HidePasswordClick() {
    LabeledEdit2->setEchoMode(HidePassword->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void TKeyForm::BitBtn3Click() {
    resetFields();
}

void TKeyForm::BitBtn2Click() {
    // Closes with the same result as BitBtn1Click, so the result does not tell a caller whether a
    // session was opened.
    resetFields();
    done(1);
}

void TKeyForm::BitBtn1Click() {
    const QString customerId = LabeledEdit1->text();
    const QString password = LabeledEdit2->text();
    bool inputFits = true;
    // The two checks are independent, so a two-character ID with an empty password brings both
    // messages. A refusal here or in admitCustomer still reaches done(1), and the dialog closes.
    if (characterCount(customerId) < 3) {
        platform::modal().showMessage(
            QStringLiteral("Please, be sure that there is at least three characters in your CUSTOMER ID."));
        inputFits = false;
    }
    if (password.isEmpty()) {
        platform::modal().showMessage(
            QStringLiteral("Please, be sure that there is at least one character in your PASSWORD."));
        inputFits = false;
    }
    if (inputFits && admitCustomer(customerId, password)) {
        // A Magic N° that is no number ends the handler here, with the dialog open and the session untouched.
        const int magicNumber = platform::StrToInt(MagicNComboBox->text());
        openSession(customerId, password, magicNumber);
    }
    done(1);
}

bool TKeyForm::admitCustomer(const QString& customerId, const QString& password) {
    std::optional<CustomerRecord> record = CustomerRecord::find(customerId);
    if (!record) {
        if (!newCustomerAllowed(customerId, password))
            return false;
        // Another running copy may create the same customer meanwhile; this one is then a known customer.
        if (CustomerRecord::create(customerId, password) == RecordCreation::Created)
            return true;
        record.emplace(customerId);
    }
    if (!record->passwordFits(password)) {
        platform::modal().showMessage(
            QStringLiteral("Sorry, this password does not fit the customer ID you have entered."));
        return false;
    }
    return true;
}

// Only new customers: records made before these rules keep working.
bool TKeyForm::newCustomerAllowed(const QString& customerId, const QString& password) {
    const bool idAllowed = CustomerRecord::isNewIdAllowed(customerId);
    if (!idAllowed)
        platform::modal().showMessage(
            QStringLiteral("Please, choose another CUSTOMER ID: a new customer ID may not hold a backslash (\\), a "
                           "control character such as a tab, or a slash (/) among its first three characters."));
    const bool passwordAllowed = CustomerRecord::isNewPasswordAllowed(password);
    if (!passwordAllowed)
        platform::modal().showMessage(QStringLiteral(
            "Please, choose another PASSWORD: a new password may hold only characters of the Windows-1252 character "
            "set (the letters, digits and signs of Western European languages); letters of other scripts and emoji "
            "would all give the same key to your pages."));
    return idAllowed && passwordAllowed;
}

void TKeyForm::openSession(const QString& customerId, const QString& password, int magicNumber) {
    std::string key = cipher::MakeSessionKey(password.toStdU32String(), magicNumber);
    // The session before this one, if any, ends here.
    ClearSessionData();
    CurrentCustomer = customerId;
    CurrentPassword = platform::unsharedCopy(password);
    SessionKey = std::move(key);

    MainForm->StatusBar->setSimpleText(QStringLiteral("  Welcome to you, ") + customerId);
    MainForm->setWindowTitle(QStringLiteral(" Harbelind :    [ ") + customerId + QStringLiteral(" ]"));
    MainForm->Closemysession->setEnabled(true);
    MainForm->View1->setEnabled(true);
    MainForm->Preferences1->menuAction()->setEnabled(true);
    MainForm->MyText->setEnabled(true);
    MainForm->Deletemyself1->setEnabled(true);
    MainForm->MyText->ClearText();
    MainForm->BeforeSave->ClearText();
    FormatForm->StoreDirectory->setText(DefaultStoreDirectory());
    RestoreCustomerPreferences();
    MainForm->MonthCalendar->setVisible(FormatForm->ShowCalendarCheckBox->isChecked());
    MainForm->MyText->setFocus();
}
