#pragma once
#include "platform/app/FileFilter.hpp"
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;
class QWidget;

namespace platform {

// Message-box flags and answers, with the values the journal's questions are defined by.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
};
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct OpenFileRequest {
    QString title;
    QList<FileFilter> filters;
    int filterIndex = 1; // from 1
    QString defaultExtension;
    QString initialDir;
};

struct FontChoice {
    QFont font;
    QColor color;
};

// Every box, modal window and file or font picker goes through this one service, so tests can answer them.
class ModalService {
public:
    virtual ~ModalService() = default;

    // The plain message box: application title, one OK.
    virtual void showMessage(const QString& text) = 0;
    // The application's message box with flags; returns the id of the button chosen.
    virtual int messageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // The application's error box: application title, error icon, one OK.
    virtual void showError(const QString& text) = 0;
    // Shows the dialog modally and returns its result when it closes.
    virtual int showModal(QDialog& dialog) = 0;
    // Multi-select open dialog; an empty list means cancelled.
    virtual QStringList openFiles(QWidget* parent, const OpenFileRequest& request) = 0;
    // Font dialog opened on `current`; true and `chosen` filled on OK.
    virtual bool chooseFont(QWidget* parent, const FontChoice& current, FontChoice& chosen) = 0;
};

// The installed service: the program installs the desktop one when it starts, a test a scripted one.
ModalService& modal();
// Installs a service; returns the one it replaces (none before the first).
std::unique_ptr<ModalService> installModalService(std::unique_ptr<ModalService> service);

} // namespace platform
