/*
 * Links windows to help topics through a number stored as a dynamic property. On F1 the key filter
 * looks that number up from the focused widget outwards and shows its topic in the application's
 * help viewer.
 */
#include "platform/app/Help.hpp"
#include "platform/app/Application.hpp"
#include "platform/app/Handlers.hpp"
#include "platform/app/HelpViewer.hpp"
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {

constexpr char helpContextProperty[] = "harbelindHelpContext";

void showTopic(const QString& topic) {
    Application::instance().helpViewer().showTopic(Application::instance().HelpFile(), topic);
}

} // namespace

void setHelpContext(QWidget* window, int number) {
    window->setProperty(helpContextProperty, number);
}

int helpContextOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const int number = widget->property(helpContextProperty).toInt();
        // An unset property reads as 0. The search ends at the window even then, so a dialog does
        // not take over its parent's number.
        if (number != 0 || widget->isWindow())
            return number;
    }
    return 0;
}

void showHelpContents() {
    showTopic(QStringLiteral("contents"));
}

void showHelpContext(int number) {
    // Number 7 opens the anchor "context-7" in the help file.
    showTopic(QStringLiteral("context-%1").arg(number));
}

HelpViewer* helpViewer() {
    return Application::instance().existingHelpViewer();
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    const int number = helpContextOf(static_cast<QWidget*>(watched));
    // Without a number the key goes on to the widget as usual.
    if (number == 0)
        return false;
    // An unreadable help file makes this throw, and the exception must not leave an event filter.
    runHandler([number] { showHelpContext(number); });
    return true;
}

} // namespace platform
