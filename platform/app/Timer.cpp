/*
 * Passes a precise QTimer's timeouts on as OnTimer.
 */
#include "platform/app/Timer.hpp"

namespace platform {

Timer::Timer(int intervalMs, bool enabled, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &Timer::OnTimer);
    setEnabled(enabled);
}

void Timer::setEnabled(bool enabled) {
    // A timer already running is left alone, since start() would begin its interval again.
    if (enabled && !timer_->isActive())
        timer_->start();
    else if (!enabled)
        timer_->stop();
}

} // namespace platform
