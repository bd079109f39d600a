/*
 * Runs the start-up splash on two timers that hand over to each other. Activation resets the count
 * and starts the short one, whose single tick starts the one-second countdown; its last tick
 * closes the dialog and shows MainForm, which must exist by then.
 */
#include "journal/IntroUnit.hpp"
#include "journal/MainUnit.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Timer.hpp"
#include "platform/app/Windows.hpp"
#include "platform/text/DateTime.hpp"

TIntroForm* IntroForm = nullptr;

// Only the countdown closes the splash: Escape and the window manager's close do nothing.
TIntroForm::TIntroForm(QWidget* parent)
    : platform::FormDialog(parent, {platform::CloseBox::DoesNothing, platform::EscapeKey::PressesNothing}),
      IntroTimer(new platform::Timer(300, false, this)), WaitingTimer(new platform::Timer(1000, false, this)) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -12));
    Label1->setFont(platform::makeFont(QStringLiteral("Arial"), -12, true));
    logo->setPixmap(platform::logoPixmap(logo->size(), devicePixelRatioF()));
    platform::fixClientSize(this, QSize(480, 263));
    platform::bind(IntroTimer, &platform::Timer::OnTimer, this, &TIntroForm::IntroTimerTimer);
    platform::bind(WaitingTimer, &platform::Timer::OnTimer, this, &TIntroForm::WaitingTimerTimer);
    onFormActivate([this] { FormActivate(); });
}

void TIntroForm::FormActivate() {
    // These settings are program-wide and stay until something replaces them, as PageSave does
    // with its file-name format.
    platform::dateSettings().DateSeparator = QStringLiteral("/");
    platform::dateSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    Waiting->setText(QStringLiteral("2"));
    IntroTimer->setEnabled(true);
}

void TIntroForm::IntroTimerTimer() {
    IntroTimer->setEnabled(false);
    WaitingTimer->setEnabled(true);
}

void TIntroForm::WaitingTimerTimer() {
    // The label itself holds the count: it goes 2, 1, 0, and the third tick closes the splash,
    // about 3.3 seconds after activation.
    const int remaining = platform::StrToInt(Waiting->text());
    if (remaining > 0) {
        Waiting->setText(QString::number(remaining - 1));
        return;
    }
    WaitingTimer->setEnabled(false);
    done(1);
    MainForm->setVisible(true);
}
