#include "platform/Windows.hpp"
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace platform {

void fixClientSize(QWidget* window, QSize clientSize) {
    window->setFixedSize(clientSize);
    centreOnScreen(window);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    window->move(available.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace platform

namespace platform {

bool isFormActivation(QWidget* window) {
    static QPointer<QWidget> lastActive;
    const bool fromAnotherWindow = lastActive != window;
    lastActive = window;
    return fromAnotherWindow;
}

} // namespace platform
