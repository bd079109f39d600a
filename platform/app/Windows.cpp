/*
 * Places windows, chains their tab order and tells whether a newly active window took over from
 * another one of the program. That answer rests on an application-wide event filter holding the
 * window last reported active. isFormActivation compares with it and then replaces it, so ask once
 * per activation.
 */
#include "platform/app/Windows.hpp"
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace platform {

void fixClientSize(QWidget* window, QSize clientSize) {
    // The size comes first, because centring works from the window's width and height.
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

void setTabOrder(const std::vector<QWidget*>& controls) {
    std::vector<QWidget*> chain;
    for (QWidget* control : controls) {
        if (control->focusPolicy() != Qt::NoFocus) {
            chain.push_back(control);
            continue;
        }
        // The search covers nested children too; a control without a focusable part adds nothing.
        for (QWidget* part : control->findChildren<QWidget*>())
            if (part->focusPolicy() != Qt::NoFocus)
                chain.push_back(part);
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace platform

namespace platform {

namespace {

// Remembers the window of the program that was active last; a window that is hidden is forgotten, so
// that showing it again activates it anew.
class ActivationTracker : public QObject {
public:
    // Becomes null when the window is destroyed, so a later window at the same address is not
    // mistaken for it.
    QPointer<QWidget> lastActive;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched == lastActive)
            lastActive = nullptr;
        return QObject::eventFilter(watched, event);
    }
};

ActivationTracker& activationTracker() {
    static ActivationTracker* tracker = [] {
        auto* created = new ActivationTracker;
        created->setParent(qApp);
        qApp->installEventFilter(created);
        return created;
    }();
    return *tracker;
}

} // namespace

bool isFormActivation(QWidget* window) {
    ActivationTracker& tracker = activationTracker();
    const bool fromAnotherWindow = tracker.lastActive != window;
    tracker.lastActive = window;
    return fromAnotherWindow;
}

} // namespace platform
