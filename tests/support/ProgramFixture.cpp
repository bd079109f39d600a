/*
 * Builds a fresh program around each test and takes it down again. SetUp points the environment at
 * temporary folders, fixes the clock and installs the scripted modal service before it creates the
 * program. TearDown destroys the program first, then the modal service, and puts the clock back on
 * system time.
 */
#include "ProgramFixture.hpp"
#include "journal/MainUnit.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Timer.hpp"
#include "platform/text/DateTime.hpp"
#include <QApplication>
#include <QDir>
#include <QFile>

void ProgramFixture::SetUp() {
    ASSERT_TRUE(configHome_.isValid());
    ASSERT_TRUE(programFolder_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
    qputenv("HARBELIND_TEST_FAST_HASH", "1");
    platform::Clock::setNow(QDateTime(QDate(2002, 12, 14), QTime(14, 5, 9)));
    auto& app = platform::Application::instance();
    app.reset();
    app.setTitle(QStringLiteral("Harbelind 1.0"));
    app.setExeName(QDir(programFolder_.path()).filePath(QStringLiteral("harbelind")));
    // Has to be in place before the program is constructed, so that a box raised during
    // construction is recorded instead of waiting for a user.
    modal = std::make_unique<ScopedScriptedModal>();
    program = std::make_unique<HarbelindProgram>();
    if (!keepSplashTimer_)
        MainForm->ShowIntroFormTimer->setEnabled(false);
}

void ProgramFixture::TearDown() {
    program.reset();
    modal.reset();
    platform::Clock::useSystemTime();
    platform::Application::instance().reset();
}

void ProgramFixture::installProgramFiles(const QStringList& names) {
    const QDir built(qEnvironmentVariable("HARBELIND_TEST_PROGRAM_DIR"));
    for (const QString& name : names) {
        const QString target = QDir(programFolder_.path()).filePath(name);
        // QFile::copy refuses to overwrite, so a copy from an earlier call goes first; a target
        // that does not exist yet is no error here.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(built.filePath(name), target)) << name.toStdString();
    }
}

void ProgramFixture::showMainWindow() {
    MainForm->setVisible(true);
    MainForm->activateWindow();
    QApplication::processEvents();
}

TMainForm& ProgramFixture::main() const {
    return *MainForm;
}
