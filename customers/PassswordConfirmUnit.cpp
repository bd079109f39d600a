#include "customers/PassswordConfirmUnit.hpp"
#include "customers/CustomerRecord.hpp"
#include "customers/SessionEnd.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/ModalService.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Windows.hpp"
#include "platform/base/Error.hpp"
#include "platform/controls/PasswordEdit.hpp"
#include <QApplication>
#include <algorithm>
#include <optional>

TPasswordConfirmationForm* PasswordConfirmationForm = nullptr;

namespace {

QString recordNotFound(const QString& customerId) {
    return QStringLiteral("The deleting of this Customer ID cannot proceed because the profile: ") + customerId +
           QStringLiteral(" you intend to delete has not been found.");
}

// A reason put in parentheses inside a sentence ends with the sentence, not before it.
QString withoutFullStop(QString reason) {
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace

// "Abort" and "Proceed" are the only ways out: Escape and the window manager's close do nothing.
TPasswordConfirmationForm::TPasswordConfirmationForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::DoesNothing, platform::EscapeKey::PressesNothing}) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -12));
    Label1->setFont(platform::makeFont(QStringLiteral("Arial"), -12, true));
    Edit1->setFont(platform::makeFont(QStringLiteral("Arial"), -13, true));
    const std::pair<QPushButton*, const char*> glyphs[] = {{BitBtn1, "abort.svg"}, {BitBtn2, "proceed.svg"}};
    for (const auto& [button, picture] : glyphs) {
        button->setFont(platform::makeFont(QStringLiteral("Arial"), -12, true));
        button->setIcon(platform::pictureIcon(QString::fromLatin1(picture)));
    }
    pressNothingOnEnter({BitBtn1, BitBtn2});
    onFormShow([this] { FormShow(); });
    onFormActivate([this] { FormActivate(); });
    label1Place_ = Label1->geometry();
    label2Place_ = Label2->geometry();
    edit1Place_ = Edit1->geometry();
    clientSize_ = QSize(395, 92);
    platform::fixClientSize(this, clientSize_);
    platform::bind(BitBtn1, &QPushButton::clicked, this, &TPasswordConfirmationForm::BitBtn1Click);
    platform::bind(BitBtn2, &QPushButton::clicked, this, &TPasswordConfirmationForm::BitBtn2Click);
}

void TPasswordConfirmationForm::FormShow() {
    Label1->setText(QStringLiteral(" Customer ID : ") + CurrentCustomer);
    makeRoomForCustomerId();
}

// An ID too long for one line wraps; the password's label and edit move down by the lines it takes.
void TPasswordConfirmationForm::makeRoomForCustomerId() {
    const int extra = std::max(0, Label1->heightForWidth(label1Place_.width()) - label1Place_.height());
    Label1->setGeometry(label1Place_.adjusted(0, 0, 0, extra));
    Label2->setGeometry(label2Place_.translated(0, extra));
    Edit1->setGeometry(edit1Place_.translated(0, extra));
    if (size() != clientSize_ + QSize(0, extra))
        platform::fixClientSize(this, clientSize_ + QSize(0, extra));
}

void TPasswordConfirmationForm::FormActivate() {
    platform::emptyPasswordEdit(Edit1);
    Edit1->setFocus();
}

void TPasswordConfirmationForm::BitBtn1Click() {
    platform::modal().showMessage(QStringLiteral("Operation aborted"));
    done(1);
}

// A registry error on the way ends the handler here: the window stays open with its texts and no beep.
void TPasswordConfirmationForm::BitBtn2Click() {
    // A copy, not a reference: deleteCustomer can reach EndSession, which empties the session
    // data, and still needs the ID afterwards for its closing message.
    const QString customerId = CurrentCustomer;
    deleteCustomer(customerId);
    // Runs after a refusal as well as after a deletion, since deleteCustomer returns nothing and
    // has already told the customer the outcome.
    Label1->clear();
    platform::emptyPasswordEdit(Edit1);
    done(1);
    QApplication::beep();
}

void TPasswordConfirmationForm::deleteCustomer(const QString& customerId) {
    std::optional<CustomerRecord> record = CustomerRecord::find(customerId);
    if (!record) {
        platform::modal().showMessage(recordNotFound(customerId));
        return;
    }
    if (!record->passwordFits(Edit1->text())) {
        platform::modal().showMessage(
            QStringLiteral("The deleting of this Customer ID cannot proceed because the key you have just entered "
                           "does not fit with the concerned Customer ID."));
        return;
    }
    try {
        if (record->remove() == platform::PruneOutcome::KeyMissing) {
            // Another running copy removed it since the test above.
            platform::modal().showMessage(recordNotFound(customerId));
            return;
        }
    } catch (const platform::Error& error) {
        // The record is still there, so the session goes on.
        platform::modal().showMessage(
            QStringLiteral("The deleting of this Customer ID cannot proceed because the profile: ") + customerId +
            QStringLiteral(" could not be removed (") + withoutFullStop(error.text()) +
            QStringLiteral("). Your session stays open."));
        return;
    }
    EndSession(*MainForm, SessionEnding::Deletion);
    platform::modal().showMessage(QStringLiteral("The Customer's profile : ") + customerId +
                                  QStringLiteral(" was deleted as you have requested."));
}
