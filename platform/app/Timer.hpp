#pragma once
#include <QObject>
#include <QTimer>

namespace platform {

// A message-loop timer with an Enabled switch: OnTimer runs every Interval milliseconds while enabled, to the
// millisecond (a coarse timer may fire up to 5 % early).
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(int intervalMs, bool enabled, QObject* parent = nullptr);

    bool Enabled() const { return timer_->isActive(); }
    void setEnabled(bool enabled);
    int Interval() const { return timer_->interval(); }
    void setInterval(int intervalMs) { timer_->setInterval(intervalMs); }

    // One tick now, as the running timer would give it; lets tests step through time.
    void fire() { emit OnTimer(); }

signals:
    void OnTimer();

private:
    QTimer* timer_;
};

} // namespace platform
