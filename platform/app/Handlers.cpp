/*
 * Turns an Error or standard exception leaving a handler into an error box, so it never unwinds
 * into Qt's event loop.
 */
#include "platform/app/Handlers.hpp"
#include "platform/app/ModalService.hpp"
#include <exception>

namespace platform {

void runHandler(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const Error& e) {
        modal().showError(e.text());
    } catch (const std::exception& e) {
        modal().showError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace platform
