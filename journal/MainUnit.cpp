/*
 * Builds the journal's main window and turns its menu, button and timer events into calls on the
 * writing area, the other forms and the session. The constructor lays out the widgets, connects
 * the handlers and lets FormCreate set the state without a session; a timer then opens the splash,
 * which shows this window when it ends. The other forms are reached through global pointers, which
 * must be set before their handlers run. Saving is handed to PageSave, and sounds go through
 * PlaySound, which relies on ProgramDir.
 */
#include "journal/MainUnit.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/PassswordConfirmUnit.hpp"
#include "customers/Preferences.hpp"
#include "customers/SessionEnd.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/InfoUnit.hpp"
#include "journal/IntroUnit.hpp"
#include "journal/PageSave.hpp"
#include "journal/PrintingUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Fonts.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/ModalService.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/app/Timer.hpp"
#include "platform/app/Windows.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include "platform/sound/SoundEffects.hpp"
#include "platform/text/DateTime.hpp"
#include <QCloseEvent>
#include <QFileInfo>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), ShowIntroFormTimer(new platform::Timer(500, true, this)),
      TimeTimer(new platform::Timer(1000, true, this)), SoundPlayer(new platform::MediaPlayer(this)),
      FontDialog({platform::makeFont(QStringLiteral("MS Sans Serif"), -11), QPalette().color(QPalette::WindowText)}) {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(platform::makeFont(QStringLiteral("Arial"), -12, true));
    MonthCalendar->setFont(platform::makeFont(QStringLiteral("Arial"), -12, false));
    TheTime->setFont(platform::makeFont(QStringLiteral("Arial"), -19, true));
    StatusBar->setFixedHeight(19);
    StatusBar->setSimpleText(QStringLiteral("  No Session is active"));
    Preferences1->menuAction()->setEnabled(false);
    // Tab moves the focus on instead of putting a tab character into the page.
    MyText->setTabChangesFocus(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The menu bar counts towards the client height, so its own height is added: a bar of 22
    // pixels gives 612 by 430 and leaves 408 for the rest.
    platform::fixClientSize(this, QSize(612, MainMenu1->sizeHint().height() + 408));
    platform::setHelpContext(this, 1);
    // The handlers are connected before FormCreate runs, so a text change it causes can already
    // reach MyTextChange.
    bindHandlers();
    showPictures();
    FormCreate();
}

void TMainForm::showPictures() {
    SaveButton->setIcon(platform::themedIcon(QStringLiteral("document-save"), QStringLiteral(":/pictures/save.svg")));
    BitBtn1->setIcon(platform::themedIcon(QStringLiteral("go-jump-today"), QStringLiteral(":/pictures/today.svg")));
    // The menu bar shows a picture instead of a caption, so only the items inside the menus get theirs.
    const std::pair<QAction*, int> images[] = {
        {Exit1, 2},
        {Cut1, 10},
        {Copy1, 9},
        {Paste1, 8},
        {Selectall1, 11},
        {Clearall1, 12},
        {Print1, 25},
        {View1, 13},
        {Preferences1->menuAction(), 0},
        {Chooseafont1, 17},
        {Chooseadateformat1, 20},
        {Soundeffects1, 26},
        {Savethecurrentdesktop1, 15},
        {Deletemyself1, 12},
        {Closemysession, 19},
        {Openanothersession1, 18},
        {index1, 7},
        {About1, 24},
    };
    // An index may occur twice: picture 12 serves both Clearall1 and Deletemyself1.
    for (const auto& [action, index] : images)
        action->setIcon(platform::menuImage(index));
}

TMainForm::~TMainForm() = default;

void TMainForm::bindHandlers() {
    using platform::bind;
    bind(ShowIntroFormTimer, &platform::Timer::OnTimer, this, &TMainForm::ShowIntroFormTimerTimer);
    bind(TimeTimer, &platform::Timer::OnTimer, this, &TMainForm::TimeTimerTimer);
    bind(MyText, &platform::RichEdit::Changed, this, &TMainForm::MyTextChange);
    // toggled also reports changes made by code, which clicked would not, so the colours follow
    // the box however it is set.
    bind(PrivacyCheckBox, &QCheckBox::toggled, this, &TMainForm::PrivacyCheckBoxClick);
    bind(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
    bind(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);
    bind(Chooseafont1, &QAction::triggered, this, &TMainForm::Chooseafont1Click);
    bind(Cut1, &QAction::triggered, this, &TMainForm::Cut1Click);
    bind(Copy1, &QAction::triggered, this, &TMainForm::Copy1Click);
    bind(Paste1, &QAction::triggered, this, &TMainForm::Paste1Click);
    bind(Selectall1, &QAction::triggered, this, &TMainForm::Selectall1Click);
    bind(Clearall1, &QAction::triggered, this, &TMainForm::Clearall1Click);
    bind(Print1, &QAction::triggered, this, &TMainForm::Print1Click);
    bind(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    bind(Customer1, &QMenu::aboutToShow, this, &TMainForm::Customer1Click);
    bind(Help1, &QMenu::aboutToShow, this, &TMainForm::Customer1Click);
    bind(index1, &QAction::triggered, this, &TMainForm::index1Click);
    bind(About1, &QAction::triggered, this, &TMainForm::About1Click);
    bind(Chooseadateformat1, &QAction::triggered, this, &TMainForm::Chooseadateformat1Click);
    bind(View1, &QAction::triggered, this, &TMainForm::View1Click);
    bind(Openanothersession1, &QAction::triggered, this, &TMainForm::Openanothersession1Click);
    bind(Closemysession, &QAction::triggered, this, &TMainForm::ClosemysessionClick);
    bind(Deletemyself1, &QAction::triggered, this, &TMainForm::Deletemyself1Click);
    bind(Savethecurrentdesktop1, &QAction::triggered, this, &TMainForm::Savethecurrentdesktop1Click);
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange when the window loses activation too; isActiveWindow keeps only
    // the gain, and isFormActivation must agree as well.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && platform::isFormActivation(this))
        platform::runHandler([this] { FormActivate(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A failing exit sound is shown but does not keep the program from closing.
    bool canClose = true;
    // canClose is true before the handler starts, so a handler that ends early leaves the close
    // accepted.
    platform::runHandler([&] { FormCloseQuery(canClose); });
    event->setAccepted(canClose);
}

void TMainForm::PlaySound(const QString& fileName, bool waitForEnd) {
    platform::PlaySoundEffect(*SoundPlayer, Soundeffects1->isChecked(), ProgramDir, fileName, waitForEnd);
}

void TMainForm::FormCreate() {
    MonthCalendar->setSelectedDate(platform::Clock::today());
    ClearSessionData();
    Label1->setText(QString());
    Label2->setText(QString());
    Closemysession->setEnabled(false);
    View1->setEnabled(false);
    Preferences1->menuAction()->setEnabled(false);
    MyText->setEnabled(false);
    Deletemyself1->setEnabled(false);
    IncludeTimeCheckBox->setChecked(true);
    IncludeDateCheckBox->setChecked(true);
    EncryptionCheckBox->setChecked(false);
    MyText->ClearText();
    BeforeSave->ClearText();
    StatusBar->setSimpleText(QStringLiteral("  No Session is active"));
    ShowIntroFormTimer->setEnabled(true);
    // A main window that never becomes active (no window manager, focus-stealing prevention) still knows it.
    setProgramDir();
}

void TMainForm::FormActivate() {
    setProgramDir();
}

void TMainForm::setProgramDir() {
    ProgramDir = QFileInfo(platform::Application::instance().ExeName()).absolutePath();
    // absolutePath gives no trailing slash except for the root: a program in /opt/journal yields
    // /opt/journal/, while one in / keeps its single slash.
    if (!ProgramDir.endsWith(QLatin1Char('/')))
        ProgramDir += QLatin1Char('/');
}

void TMainForm::FormCloseQuery(bool& CanClose) {
    // Waits for the sound to end, because accepting the close may end the program and cut it off.
    PlaySound(QStringLiteral("exit.wav"), true);
    CanClose = true;
}

void TMainForm::ShowIntroFormTimerTimer() {
    // The timer repeats, so it is stopped before the dialog opens; the splash stays up for longer
    // than 500 ms, and another tick would try to show it again.
    ShowIntroFormTimer->setEnabled(false);
    platform::modal().showModal(*IntroForm);
}

void TMainForm::TimeTimerTimer() {
    TheTime->setText(platform::TimeToStr(platform::Clock::time()));
}

void TMainForm::MyTextChange() {
    // PageSave disables this button when it starts, and the next change to the text makes saving
    // possible again.
    SaveButton->setEnabled(true);
    Label1->setText(QStringLiteral("Lines: ") + QString::number(MyText->LineCount()));
    Label2->setText(QStringLiteral("Characters: ") + QString::number(MyText->TextLength()));
}

void TMainForm::PrivacyCheckBoxClick() {
    // Privacy only changes the look: mid grey on light grey is hard to read from a distance, while
    // the text stays as it is. Switching it off sets black on white, whatever font colour was
    // chosen before.
    const bool privacy = PrivacyCheckBox->isChecked();
    MyText->setColor(privacy ? QColor(192, 192, 192) : QColor(255, 255, 255));
    MyText->setFontColor(privacy ? QColor(128, 128, 128) : QColor(0, 0, 0));
}

void TMainForm::BitBtn1Click() {
    const QDate today = platform::Clock::today();
    MonthCalendar->setSelectedDate(today);
    // Selecting a date that is already selected does not turn the calendar's page, so a customer
    // who has browsed to another month is brought back here.
    MonthCalendar->setCurrentPage(today.year(), today.month());
}

void TMainForm::Chooseafont1Click() {
    if (!FontDialog.Execute(this))
        return;
    // The chosen font as a whole: no part of it falls back to the main window's bold font.
    QFont font = FontDialog.Font().font;
    font.setResolveMask(QFont::AllPropertiesResolved);
    MyText->setFont(font);
    MyText->setFontColor(FontDialog.Font().color);
}

void TMainForm::Cut1Click() {
    MyText->cut();
}

void TMainForm::Copy1Click() {
    MyText->copy();
}

void TMainForm::Paste1Click() {
    MyText->paste();
}

void TMainForm::Selectall1Click() {
    MyText->selectAll();
}

void TMainForm::Clearall1Click() {
    MyText->ClearText();
}

void TMainForm::Exit1Click() {
    // close() goes through closeEvent, so this way out plays the exit sound as well.
    close();
}

void TMainForm::Customer1Click() {
    PlaySound(QStringLiteral("paper.wav"), false);
}

void TMainForm::index1Click() {
    platform::showHelpContents();
}

void TMainForm::About1Click() {
    // The form is reused, so the tab is chosen before each showing; otherwise the one opened last
    // would still be in front.
    InfoForm->PageControl1->setCurrentWidget(InfoForm->AboutTabSheet);
    platform::modal().showModal(*InfoForm);
}

void TMainForm::Chooseadateformat1Click() {
    platform::modal().showModal(*FormatForm);
}

void TMainForm::SaveButtonClick() {
    // A PageSave serves one save and takes its folder, file-name format and overwrite choice from
    // FormatForm. When the current password and customer are both empty, it returns with nothing
    // changed.
    PageSave(*this, *FormatForm).run();
}

void TMainForm::View1Click() {
    platform::modal().showModal(*FileSelectionForm);
}

void TMainForm::Print1Click() {
    if (MyText->TextLength() == 0) {
        platform::modal().showMessage(QStringLiteral("Nothing is written at the moment, so you cannot print now !"));
        return;
    }
    platform::modal().showModal(*PrintingForm);
}

void TMainForm::Openanothersession1Click() {
    platform::modal().showModal(*KeyForm);
}

void TMainForm::ClosemysessionClick() {
    if (platform::modal().messageBox(QStringLiteral("Are you sure you want to close your session ?"),
                                     QStringLiteral("Close your session ?"), platform::MB_OKCANCEL) != platform::IDOK)
        return;
    // The session is ended before the sound plays, so a sound that fails or takes long cannot hold
    // this up.
    EndSession(*this, SessionEnding::Closing);
    PlaySound(QStringLiteral("exit.wav"), true);
}

void TMainForm::Deletemyself1Click() {
    const QString warning =
        QStringLiteral("Warning :  You are about to remove your profile . Which means that you will be unable to "
                       "create other files until you reenter your ID and your password again.");
    // OK removes nothing by itself: it only leads on to the password dialog, and any other answer
    // ends with the notice.
    if (platform::modal().messageBox(warning, QStringLiteral("Delete customer ?"), platform::MB_OKCANCEL) ==
        platform::IDOK)
        platform::modal().showModal(*PasswordConfirmationForm);
    else
        platform::modal().showMessage(QStringLiteral("Operation aborted."));
}

void TMainForm::Savethecurrentdesktop1Click() {
    SaveCustomerPreferences();
}
