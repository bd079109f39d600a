/*
 * Holds the program's one modal service in a function-local static; asking for it before one is
 * installed ends the program.
 */
#include "platform/app/ModalService.hpp"
#include <QtGlobal>

namespace platform {
namespace {

std::unique_ptr<ModalService>& installed() {
    static std::unique_ptr<ModalService> service;
    return service;
}

} // namespace

ModalService& modal() {
    if (!installed())
        qFatal("A box or dialog was asked for before a modal service was installed");
    return *installed();
}

std::unique_ptr<ModalService> installModalService(std::unique_ptr<ModalService> service) {
    // After the swap the parameter holds the replaced service.
    std::swap(installed(), service);
    return service;
}

} // namespace platform
