/*
 * Records each request in shown, in order, and takes the answer, where one is needed, from a queue
 * the test filled beforehand. An empty queue counts as the user cancelling. A modal window is
 * really shown, but showModal starts no event loop of its own: the script acts on the window and
 * control returns.
 */
#include "ScriptedModal.hpp"
#include <QApplication>

void ScriptedModal::onModal(const QString& className, std::function<void(QDialog&)> script) {
    scripts_[className].push_back(std::move(script));
}

QStringList ScriptedModal::texts(const QString& kind) const {
    QStringList result;
    for (const Shown& s : shown)
        if (s.kind == kind)
            result << s.text;
    return result;
}

void ScriptedModal::showMessage(const QString& text) {
    shown.push_back({QStringLiteral("message"), text, {}, 0, false});
}

int ScriptedModal::messageBox(const QString& text, const QString& caption, unsigned flags) {
    shown.push_back({QStringLiteral("box"), text, caption, flags, false});
    if (boxAnswers.empty())
        return platform::IDCANCEL;
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

void ScriptedModal::showError(const QString& text) {
    shown.push_back({QStringLiteral("error"), text, {}, 0, false});
}

int ScriptedModal::showModal(QDialog& dialog) {
    const QString className = QString::fromLatin1(dialog.metaObject()->className());
    // An index, not a reference: the script may open further windows, which grows the vector and
    // can move its elements.
    const std::size_t index = shown.size();
    shown.push_back({QStringLiteral("modal"), className, dialog.windowTitle(), 0, false});
    // Clears the result of an earlier showing, so that a dialog nobody closes returns 0.
    dialog.setResult(0);
    dialog.show();
    dialog.activateWindow();
    QApplication::processEvents();
    auto queue = scripts_.find(className);
    if (queue != scripts_.end() && !queue->second.empty()) {
        // Taken off the queue before it runs, so that a nested showing of the same class gets the
        // next script and not this one again.
        auto script = std::move(queue->second.front());
        queue->second.pop_front();
        script(dialog);
    }
    if (dialog.isVisible()) {
        shown[index].leftOpen = true;
        dialog.hide();
    }
    return dialog.result();
}

QStringList ScriptedModal::openFiles(QWidget*, const platform::OpenFileRequest& request) {
    QStringList filters;
    for (const platform::FileFilter& filter : request.filters)
        filters << filter.description + QLatin1Char('|') + filter.pattern;
    shown.push_back({QStringLiteral("open"), request.title, filters.join(QLatin1Char('|')), 0, false});
    openRequests.push_back(request);
    if (openAnswers.empty())
        return {};
    QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

bool ScriptedModal::chooseFont(QWidget*, const platform::FontChoice& current, platform::FontChoice& chosen) {
    shown.push_back({QStringLiteral("font"), current.font.family(), {}, 0, false});
    fontRequests.push_back(current);
    // An entry without a value is a cancelled dialog and is used up too: with {nullopt, A} the
    // first call returns false and the second chooses A.
    if (fontAnswers.empty() || !fontAnswers.front()) {
        if (!fontAnswers.empty())
            fontAnswers.pop_front();
        return false;
    }
    chosen = *fontAnswers.front();
    fontAnswers.pop_front();
    return true;
}

ScopedScriptedModal::ScopedScriptedModal() {
    auto script = std::make_unique<ScriptedModal>();
    script_ = script.get();
    previous_ = platform::installModalService(std::move(script));
}

ScopedScriptedModal::~ScopedScriptedModal() {
    // Puts back the service found at construction, so nested scopes must end in reverse order.
    platform::installModalService(std::move(previous_));
}
