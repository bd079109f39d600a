#pragma once
#include "platform/app/ModalService.hpp"

namespace platform {

// A multi-select open dialog that keeps its settings from one showing to the next.
class OpenDialog {
public:
    OpenFileRequest settings;
    // The files chosen at the last showing, in the dialog's order.
    QStringList Files;

    // Shows the dialog; false when it was cancelled.
    bool Execute(QWidget* parent) {
        Files = modal().openFiles(parent, settings);
        return !Files.isEmpty();
    }
};

} // namespace platform
