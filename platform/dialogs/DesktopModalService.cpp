/*
 * Answers the program's requests for messages, questions, files and fonts with modal Qt dialogs.
 * Each call blocks in exec until the user is done, then turns the outcome into a plain result: a
 * button id, a list of files or a flag. Boxes made here take the active window as parent, while
 * the file and font dialogs take the one the caller passes.
 */
#include "platform/dialogs/DesktopModalService.hpp"
#include "platform/app/Application.hpp"
#include "platform/dialogs/FilteredFileDialog.hpp"
#include "platform/dialogs/FontColorDialog.hpp"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

QMessageBox::Icon iconOf(unsigned flags) {
    // The icon is one value held in these four bits, so they are compared as a whole, not tested
    // bit by bit.
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

class DesktopModalService final : public ModalService {
public:
    void showMessage(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, Application::instance().Title(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    int messageBox(const QString& text, const QString& caption, unsigned flags) override {
        QMessageBox box(iconOf(flags), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
        // The order of adding matters: the second entry can become the default, and the last one
        // answers for Escape.
        QList<QPair<QAbstractButton*, int>> buttons;
        if ((flags & 0x0F) == MB_YESNO) {
            buttons << qMakePair(box.addButton(QMessageBox::Yes), int(IDYES))
                    << qMakePair(box.addButton(QMessageBox::No), int(IDNO));
        } else if ((flags & 0x0F) == MB_OKCANCEL) {
            buttons << qMakePair(box.addButton(QMessageBox::Ok), int(IDOK))
                    << qMakePair(box.addButton(QMessageBox::Cancel), int(IDCANCEL));
        } else {
            buttons << qMakePair(box.addButton(QMessageBox::Ok), int(IDOK));
        }
        // MB_OKCANCEL with MB_DEFBUTTON2 gives index 1, Cancel; a box with OK alone stays at 0, so
        // the index is always valid.
        const int defaultIndex = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons[defaultIndex].first));
        // Escape thus counts as No, Cancel or the lone OK.
        box.setEscapeButton(buttons.last().first);
        box.exec();
        for (const auto& [button, id] : buttons)
            if (box.clickedButton() == button)
                return id;
        // If no listed button was clicked, the result is the same as for Escape.
        return buttons.last().second;
    }

    void showError(const QString& text) override {
        QMessageBox box(QMessageBox::Critical, Application::instance().Title(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    int showModal(QDialog& dialog) override { return dialog.exec(); }

    // Cancelling gives an empty list.
    QStringList openFiles(QWidget* parent, const OpenFileRequest& request) override {
        FilteredFileDialog dialog(parent, request);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }

    // Writes to chosen only when the dialog is accepted; after a cancel the caller's value is
    // unchanged.
    bool chooseFont(QWidget* parent, const FontChoice& current, FontChoice& chosen) override {
        FontColorDialog dialog(current, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.choice();
        return true;
    }
};

} // namespace

std::unique_ptr<ModalService> makeDesktopModalService() {
    return std::make_unique<DesktopModalService>();
}

} // namespace platform
