#pragma once
#include "platform/app/ModalService.hpp"
#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A modal service for tests: answers boxes and pickers from queues, runs a script while a modal window is
// shown, and records everything that was shown, in order.
class ScriptedModal : public platform::ModalService {
public:
    struct Shown {
        QString kind; // "message", "box", "error", "modal", "open", "font"
        QString text; // the message, or the window's class name for "modal"
        QString caption;
        unsigned flags = 0;
        bool leftOpen = false; // a modal window that its script did not close
    };

    std::vector<Shown> shown;
    std::deque<int> boxAnswers;
    std::deque<QStringList> openAnswers;
    std::deque<std::optional<platform::FontChoice>> fontAnswers;
    std::vector<platform::OpenFileRequest> openRequests;
    std::vector<platform::FontChoice> fontRequests; // the font each font dialog opened on

    // The next showing of a window of this class runs `script` while the window is shown.
    void onModal(const QString& className, std::function<void(QDialog&)> script);
    template <typename Form> void onModal(std::function<void(Form&)> script) {
        onModal(QString::fromLatin1(Form::staticMetaObject.className()),
                [script](QDialog& dialog) { script(static_cast<Form&>(dialog)); });
    }

    QStringList texts(const QString& kind) const;
    QStringList messages() const { return texts(QStringLiteral("message")); }
    QStringList errors() const { return texts(QStringLiteral("error")); }
    QStringList modals() const { return texts(QStringLiteral("modal")); }

    void showMessage(const QString& text) override;
    int messageBox(const QString& text, const QString& caption, unsigned flags) override;
    void showError(const QString& text) override;
    int showModal(QDialog& dialog) override;
    QStringList openFiles(QWidget* parent, const platform::OpenFileRequest& request) override;
    bool chooseFont(QWidget* parent, const platform::FontChoice& current, platform::FontChoice& chosen) override;

private:
    std::map<QString, std::deque<std::function<void(QDialog&)>>> scripts_;
};

// Installs a ScriptedModal for the life of the object.
class ScopedScriptedModal {
public:
    ScopedScriptedModal();
    ~ScopedScriptedModal();
    ScriptedModal& operator*() const { return *script_; }
    ScriptedModal* operator->() const { return script_; }

private:
    ScriptedModal* script_;
    std::unique_ptr<platform::ModalService> previous_;
};
