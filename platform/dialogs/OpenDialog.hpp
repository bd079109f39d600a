#pragma once
#include "platform/app/ModalService.hpp"

namespace platform {

// A multi-select open dialog that keeps its settings from one showing to the next.
class OpenDialog {
public:
    OpenFileRequest settings;
    // The files chosen at the last showing, in the dialog's order.
    QStringList Files;

    // Shows the dialog, in `folderWithoutInitialDir` while it has no initial folder; false when it was
    // cancelled.
    bool Execute(QWidget* parent, const QString& folderWithoutInitialDir = QString()) {
        OpenFileRequest request = settings;
        if (request.initialDir.isEmpty())
            request.initialDir = folderWithoutInitialDir;
        Files = modal().openFiles(parent, request);
        return !Files.isEmpty();
    }
};

} // namespace platform
