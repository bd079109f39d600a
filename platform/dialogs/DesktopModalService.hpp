#pragma once
#include "platform/app/ModalService.hpp"
#include <memory>

namespace platform {

// The service that shows real Qt boxes and dialogs; the program installs it when it starts.
std::unique_ptr<ModalService> makeDesktopModalService();

} // namespace platform
