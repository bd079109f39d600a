/*
 * Keeps one application object, built on first use, whose program path comes from Qt until one is
 * set.
 */
#include "platform/Application.hpp"
#include <QCoreApplication>

namespace platform {

Application& Application::instance() {
    static Application application;
    return application;
}

QString Application::ExeName() const {
    return exeName_.isEmpty() ? QCoreApplication::applicationFilePath() : exeName_;
}

void Application::reset() {
    *this = Application();
}

} // namespace platform
