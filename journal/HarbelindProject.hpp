#pragma once
#include <memory>

class TMainForm;

namespace platform {
class HelpKey;
}

// The program: creates every window in its order and owns them until it ends. A test builds a fresh one.
class HarbelindProgram {
public:
    HarbelindProgram();
    ~HarbelindProgram();
    HarbelindProgram(const HarbelindProgram&) = delete;
    HarbelindProgram& operator=(const HarbelindProgram&) = delete;

    TMainForm& mainForm() const;

private:
    std::unique_ptr<platform::HelpKey> helpKey_;
    std::unique_ptr<TMainForm> main_;
};

// The program entry: sets up the application, creates the windows, keeps the main window hidden for the
// splash and runs the message loop until the main window closes.
int HarbelindProject(int argc, char* argv[]);
