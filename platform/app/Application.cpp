/*
 * Holds the program-wide settings and creates the help window on demand.
 */
#include "platform/app/Application.hpp"
#include "platform/app/HelpViewer.hpp"
#include <QCoreApplication>

namespace platform {

Application& Application::instance() {
    static Application application;
    return application;
}

QString Application::ExeName() const {
    return exeName_.isEmpty() ? QCoreApplication::applicationFilePath() : exeName_;
}

HelpViewer& Application::helpViewer() {
    // Null before first use and again once the window has been deleted, so a new one is then made.
    if (!helpViewer_)
        helpViewer_ = new HelpViewer(mainForm_);
    return *helpViewer_;
}

HelpViewer* Application::existingHelpViewer() const {
    return helpViewer_;
}

void Application::reset() {
    // Must precede the assignment, which would lose the pointer to a living window.
    delete helpViewer_.data();
    *this = Application();
}

} // namespace platform
