#pragma once
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

class HelpViewer;

// What the program tells its application object: title, help file, main form and the program file.
class Application {
public:
    static Application& instance();

    const QString& Title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    const QString& HelpFile() const { return helpFile_; }
    void setHelpFile(const QString& path) { helpFile_ = path; }

    // Full path of the program file; tests point it into a folder of their own.
    QString ExeName() const;
    void setExeName(const QString& path) { exeName_ = path; }

    QWidget* MainForm() const { return mainForm_; }
    void setMainForm(QWidget* form) { mainForm_ = form; }

    bool ShowMainForm() const { return showMainForm_; }
    void setShowMainForm(bool show) { showMainForm_ = show; }

    // The help window, created on first use; it belongs to the main form and goes with it.
    HelpViewer& helpViewer();
    HelpViewer* existingHelpViewer() const;

    // Back to the state of a program that has not started yet.
    void reset();

private:
    QString title_;
    QString helpFile_;
    QString exeName_;
    QWidget* mainForm_ = nullptr;
    bool showMainForm_ = true;
    QPointer<HelpViewer> helpViewer_;
};

} // namespace platform
