#include "journal/HarbelindProject.hpp"
#include "customers/KeyUnit.hpp"
#include "customers/PassswordConfirmUnit.hpp"
#include "journal/FileSelectionUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/InfoUnit.hpp"
#include "journal/IntroUnit.hpp"
#include "journal/MainUnit.hpp"
#include "journal/PrintingUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Help.hpp"
#include "platform/app/Pictures.hpp"
#include "platform/dialogs/DesktopModalService.hpp"
#include "platform/text/DateTime.hpp"
#include <QApplication>
#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>

namespace {

// Every window but the main one belongs to the main window, so all go when it goes.
template <typename Form> void create(Form*& instance, QWidget* owner) {
    instance = new Form(owner);
}

// A change of the desktop's regional settings brings the system's date format back until the next save.
class SettingsChangeWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and so sees the events of its objects too. Testing
        // for qApp keeps a locale event sent to a single window from reloading the settings.
        if (event->type() == QEvent::LocaleChange && watched == qApp)
            platform::loadSystemDateSettings();
        return QObject::eventFilter(watched, event);
    }
};

// Diaries and passwords stay out of core dumps. A system that refuses is told so on stderr, and the program
// runs on: the pages on disk are enciphered all the same, and a customer is not locked out of the journal
// by a sandbox that forbids the call.
void keepOutOfCoreDumps() {
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        std::fprintf(stderr, "harbelind: the program may still be written to core dumps: %s\n", std::strerror(errno));
}

// The pointers are only set to null here, nothing is deleted, so the windows must already be gone
// or not yet made.
void resetProgramState() {
    ClearSessionData();
    ProgramDir.clear();
    FileDateFormat.clear();
    MainForm = nullptr;
    IntroForm = nullptr;
    KeyForm = nullptr;
    InfoForm = nullptr;
    PasswordConfirmationForm = nullptr;
    FileSelectionForm = nullptr;
    FormatForm = nullptr;
    PrintingForm = nullptr;
}

} // namespace

HarbelindProgram::HarbelindProgram() : helpKey_(std::make_unique<platform::HelpKey>()) {
    resetProgramState();
    QCoreApplication::instance()->installEventFilter(helpKey_.get());
    main_ = std::make_unique<TMainForm>();
    // MainForm has to be set before the create calls, which pass it on as the owner.
    MainForm = main_.get();
    platform::Application::instance().setMainForm(MainForm);
    create(IntroForm, MainForm);
    create(KeyForm, MainForm);
    create(InfoForm, MainForm);
    create(PasswordConfirmationForm, MainForm);
    create(FileSelectionForm, MainForm);
    create(FormatForm, MainForm);
    create(PrintingForm, MainForm);
    platform::Application::instance().setShowMainForm(false);
    MainForm->setVisible(false);
}

HarbelindProgram::~HarbelindProgram() {
    // Deleting the main window deletes the windows it owns, so their global pointers dangle until
    // resetProgramState clears them.
    main_.reset();
    platform::Application::instance().setMainForm(nullptr);
    resetProgramState();
}

TMainForm& HarbelindProgram::mainForm() const {
    return *main_;
}

int HarbelindProject(int argc, char* argv[]) {
    keepOutOfCoreDumps();
    QApplication application(argc, argv);
    platform::installModalService(platform::makeDesktopModalService());
    platform::loadSystemDateSettings();
    SettingsChangeWatcher settingsWatcher;
    application.installEventFilter(&settingsWatcher);
    auto& app = platform::Application::instance();
    app.setTitle(QStringLiteral("Harbelind 1.0"));
    QApplication::setWindowIcon(platform::pictureIcon(QStringLiteral("app.svg")));
    app.setHelpFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("HARBELIND.html")));
    HarbelindProgram program;
    return QApplication::exec();
}
