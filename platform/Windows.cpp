/*
 * Sizes and centres windows, chains their tab order and tells which activations come from within
 * the program.
 */
#include "platform/Windows.hpp"
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace platform {

void fixClientSize(QWidget* window, QSize clientSize) {
    window->setFixedSize(clientSize);
    // Comes after the resize, since centring reads the window's size.
    centreOnScreen(window);
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    window->move(available.center() - QPoint(window->width() / 2, window->height() / 2));
}

void setTabOrder(const std::vector<QWidget*>& controls) {
    std::vector<QWidget*> chain;
    for (QWidget* control : controls) {
        if (control->focusPolicy() != Qt::NoFocus) {
            chain.push_back(control);
            continue;
        }
        // A container that takes no focus itself is replaced by its focusable descendants, so a
        // radio group contributes its buttons.
        for (QWidget* part : control->findChildren<QWidget*>())
            if (part->focusPolicy() != Qt::NoFocus)
                chain.push_back(part);
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace platform

namespace platform {

bool isFormActivation(QWidget* window) {
    // Each call records the window, so ask once per activation. The QPointer turns null when that
    // window is deleted, so a later one at the same address still counts as new.
    static QPointer<QWidget> lastActive;
    const bool fromAnotherWindow = lastActive != window;
    lastActive = window;
    return fromAnotherWindow;
}

} // namespace platform
