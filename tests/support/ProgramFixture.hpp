#pragma once
#include "ScriptedModal.hpp"
#include "TemporaryUserFolder.hpp"
#include "journal/HarbelindProject.hpp"
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TMainForm;

// A fresh program for each test: its own customer store, its own program folder, a scripted modal service
// and a fixed clock (Saturday 14 December 2002, 14:05:09).
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies program files (sounds, help) from the build's program folder into this test's one.
    void installProgramFiles(const QStringList& names);
    // Makes the main window visible and active, as the end of the splash does.
    void showMainWindow();
    TMainForm& main() const;
    QString programFolder() const { return programFolder_.path(); }
    // Where pages go for a customer who never chose a folder.
    QString defaultStoreDirectory() const { return dataHome_.storeDirectory(); }

    // Left running only by the tests of the start-up itself; elsewhere the splash would show through the
    // scripted service whenever a test happens to run the event loop half a second after its start.
    bool keepSplashTimer_ = false;
    QTemporaryDir configHome_;
    TemporaryDataHome dataHome_;
    QTemporaryDir programFolder_;
    std::unique_ptr<ScopedScriptedModal> modal;
    std::unique_ptr<HarbelindProgram> program;
};
