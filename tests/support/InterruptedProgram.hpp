#pragma once
#include <QFile>
#include <QStringList>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// How a run of the interrupted program (support/InterruptedProgram.cpp) ended.
struct ProgramEnding {
    bool killed = false; // by SIGKILL, at the moment it was given
    int exitCode = -1;   // when it ended by itself: 0 ran to its end, 2 ended otherwise
};

// Runs the program in this process's environment (customer store, data folder) and waits for its end.
inline ProgramEnding runInterruptedProgram(const QStringList& arguments) {
    std::vector<std::string> words{INTERRUPTED_PROGRAM};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return {};
    if (WIFSIGNALED(status))
        return {WTERMSIG(status) == SIGKILL, -1};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}
