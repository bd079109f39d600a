#pragma once
#include "platform/base/Error.hpp"
#include <QObject>
#include <functional>

namespace platform {

// Runs one event handler. An error that escapes it is shown in the application's error box and ends
// only that handler; what it did before stays done.
void runHandler(const std::function<void()>& handler) noexcept;

// Connects a signal to a handler method of a window, through runHandler. Signal arguments are dropped:
// handlers read the state of their controls themselves.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection bind(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)()) {
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { runHandler([&] { (receiver->*handler)(); }); });
}

} // namespace platform
