// The program as a process of its own, for tests that kill it with SIGKILL at a chosen moment of one
// operation and then look at what it left behind, as a power cut or the out-of-memory killer would.
//
//   interrupted_program MOMENT OPERATION ARGUMENT...
//
// MOMENT, counted from the start of the operation:
//   never             the operation runs to its end
//   hash              inside the hashing of a password
//   statement:N       as the Nth statement that changes the customer store starts
//   commit:N          right after the Nth transaction of the customer store has landed
//   file-size:BYTES   as a file that is written grows beyond BYTES
//   rename            as a file is about to be renamed, a complete page onto the earlier one
// OPERATION:
//   identify ID PASSWORD                 "Enter" in the identification dialog
//   save-desktop ID PASSWORD DESKTOP     identifies, sets the desktop "A" or "B", "Save the current desktop"
//   save-page ID PASSWORD FOLDER CHARS   identifies, writes CHARS characters, "Save" into FOLDER
//
// Exits 0 when the operation ran to its end, 2 when it ended otherwise (what was shown goes to stderr), 1 on
// a wrong call. The customer store and the data folder are the ones the environment names.
#include "ScriptedModal.hpp"
#include "customers/KeyUnit.hpp"
#include "journal/FormatUnit.hpp"
#include "journal/HarbelindProject.hpp"
#include "journal/MainUnit.hpp"
#include "journal/Session.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Timer.hpp"
#include "platform/store/PasswordHash.hpp"
#include "platform/text/DateTime.hpp"
#include <QApplication>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <iostream>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class MomentKind { Never, Hash, Statement, Commit, FileSize, Rename };

MomentKind momentKind = MomentKind::Never;
long long momentCount = 0;
bool armed = false;
long long seen = 0;

// Async-signal-safe: also the end of a signal handler.
void dieNow() {
    kill(getpid(), SIGKILL);
    for (;;)
        pause();
}

void reached(MomentKind kind) {
    if (armed && momentKind == kind && ++seen >= momentCount)
        dieNow();
}

void onFileTooLarge(int) {
    dieNow();
}

bool changesTheStore(const char* sql) {
    while (*sql == ' ' || *sql == '\n' || *sql == '\t')
        ++sql;
    for (const char* verb : {"INSERT", "UPDATE", "DELETE"})
        if (strncasecmp(sql, verb, std::strlen(verb)) == 0)
            return true;
    return false;
}

int onCommit(void*, sqlite3*, const char*, int) {
    reached(MomentKind::Commit);
    return SQLITE_OK;
}

int onStatement(unsigned, void*, void* statement, void* text) {
    // Opening a connection sets its own commit hook after the watch below has run, so it is set here.
    sqlite3_wal_hook(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)), onCommit, nullptr);
    // Trigger programs report themselves as comments; they belong to the statement that fired them.
    const char* sql = static_cast<const char*>(text);
    if (sql && std::strncmp(sql, "--", 2) != 0 && changesTheStore(sql))
        reached(MomentKind::Statement);
    return 0;
}

// Every connection the program opens to the customer store is watched.
int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

void arm() {
    armed = true;
    if (momentKind == MomentKind::FileSize) {
        std::signal(SIGXFSZ, onFileTooLarge);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(momentCount);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
}

bool parseMoment(const QString& text) {
    const QString kind = text.section(u':', 0, 0);
    bool counted = true;
    momentCount = text.section(u':', 1).toLongLong(&counted);
    const std::pair<const char*, MomentKind> kinds[] = {
        {"statement", MomentKind::Statement}, {"commit", MomentKind::Commit}, {"file-size", MomentKind::FileSize}};
    const std::pair<const char*, MomentKind> uncounted[] = {
        {"never", MomentKind::Never}, {"hash", MomentKind::Hash}, {"rename", MomentKind::Rename}};
    for (const auto& [name, value] : uncounted)
        if (kind == QLatin1String(name)) {
            momentKind = value;
            return !text.contains(u':');
        }
    for (const auto& [name, value] : kinds)
        if (kind == QLatin1String(name)) {
            momentKind = value;
            return counted && momentCount > 0;
        }
    return false;
}

// Everything a desktop save takes, in two states that differ wherever the controls let them.
void setDesktop(const QString& which) {
    const bool a = which == QLatin1String("A");
    // First, since its handler colours the writing area when it changes.
    MainForm->PrivacyCheckBox->setChecked(a);
    QFont font = MainForm->MyText->font();
    font.setFamily(a ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Mono"));
    font.setPixelSize(a ? 20 : 14);
    MainForm->MyText->setFont(font);
    MainForm->MyText->setFontColor(a ? QColor(255, 0, 0) : QColor(0, 0, 255));
    MainForm->IncludeTimeCheckBox->setChecked(!a);
    MainForm->IncludeDateCheckBox->setChecked(!a);
    KeyForm->HidePassword->setChecked(!a);
    MainForm->EncryptionCheckBox->setChecked(a);
    FormatForm->DayRadioGroup->setItemIndex(a ? 2 : 0);
    FormatForm->MonthRadioGroup->setItemIndex(a ? 1 : 2);
    FormatForm->YearRadioGroup->setItemIndex(a ? 0 : 1);
    FormatForm->DateRadioGroup->setItemIndex(a ? 0 : 1);
    FormatForm->ShowCalendarCheckBox->setChecked(!a);
    FormatForm->StoreDirectory->setText(a ? QStringLiteral("/srv/a") : QStringLiteral("/srv/b"));
    FormatForm->OverWriteWarn->setChecked(!a);
    MainForm->Soundeffects1->setChecked(a);
}

class Run {
public:
    Run() {
        auto& app = platform::Application::instance();
        app.reset();
        app.setTitle(QStringLiteral("Harbelind 1.0"));
        // The tests' day, so that pages bear the names the tests expect.
        platform::Clock::setNow(QDateTime(QDate(2002, 12, 14), QTime(14, 5, 9)));
        program_ = std::make_unique<HarbelindProgram>();
        MainForm->ShowIntroFormTimer->setEnabled(false);
        MainForm->setVisible(true);
    }

    bool identify(const QString& id, const QString& password, bool armAtEnter) {
        modal_->onModal<TKeyForm>([&](TKeyForm& form) {
            form.LabeledEdit1->setText(id);
            form.LabeledEdit2->setText(password);
            if (armAtEnter)
                arm();
            form.BitBtn1->click();
        });
        MainForm->Openanothersession1->trigger();
        const bool quiet = nothingShown();
        return quiet && CurrentCustomer == id;
    }

    bool saveDesktop(const QString& which) {
        setDesktop(which);
        arm();
        MainForm->Savethecurrentdesktop1->trigger();
        return nothingShown();
    }

    bool savePage(const QString& folder, int characters) {
        FormatForm->StoreDirectory->setText(folder);
        FormatForm->OverWriteWarn->setChecked(false);
        QString text;
        for (int line = 0; text.size() < characters; ++line)
            text += QStringLiteral("Line %1 of a long page that a kill interrupts.\n").arg(line);
        text.truncate(characters);
        MainForm->MyText->ReplaceText(text);
        arm();
        MainForm->SaveButton->click();
        return nothingShown();
    }

    bool nothingShown() const {
        for (const ScriptedModal::Shown& shown : modal_->shown)
            if (shown.kind != QLatin1String("modal") || shown.leftOpen) {
                std::cerr << shown.kind.toStdString() << ": " << shown.text.toStdString() << '\n';
                return false;
            }
        return true;
    }

private:
    ScopedScriptedModal modal_;
    std::unique_ptr<HarbelindProgram> program_;
};

int usage() {
    std::cerr << "usage: interrupted_program MOMENT (identify ID PASSWORD | save-desktop ID PASSWORD A|B | "
                 "save-page ID PASSWORD FOLDER CHARS)\n";
    return 1;
}

} // namespace

namespace {

// The next definition of a function that this program interposes on.
template <typename Function> Function nextDefinition(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    Function function = nullptr;
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

} // namespace

// Interposed on the C library's function, so that "rename" stops the process just before one.
extern "C" int rename(const char* from, const char* to) noexcept {
    reached(MomentKind::Rename);
    static const auto real = nextDefinition<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

// Interposed on the library's function, so that "hash" stops the process inside it.
extern "C" int crypto_pwhash_str_alg(char out[crypto_pwhash_STRBYTES], const char* const passwd,
                                     unsigned long long passwdlen, unsigned long long opslimit, size_t memlimit,
                                     int alg) {
    reached(MomentKind::Hash);
    static const auto real =
        nextDefinition<int (*)(char*, const char*, unsigned long long, unsigned long long, size_t, int)>(
            "crypto_pwhash_str_alg");
    return real(out, passwd, passwdlen, opslimit, memlimit, alg);
}

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 4 || !parseMoment(args[0]))
        return usage();
    const QString operation = args[1];
    const QString id = args[2];
    const QString password = args[3];
    platform::setFastHashingForTests(true);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection));

    Run run;
    bool ranToItsEnd = false;
    if (operation == QLatin1String("identify") && args.size() == 4) {
        ranToItsEnd = run.identify(id, password, true);
    } else if (operation == QLatin1String("save-desktop") && args.size() == 5) {
        ranToItsEnd = run.identify(id, password, false) && run.saveDesktop(args[4]);
    } else if (operation == QLatin1String("save-page") && args.size() == 6) {
        ranToItsEnd = run.identify(id, password, false) && run.savePage(args[4], args[5].toInt());
    } else {
        return usage();
    }
    return ranToItsEnd ? 0 : 2;
}
