#include "platform/SoundOutput.hpp"
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr qint64 OutputBufferUs = 100'000;
constexpr int EndCheckIntervalMs = 10;
// An output that stops reporting progress must not hold a waiting caller for ever.
constexpr qint64 EndGraceUs = 2'000'000;
// How long the sound server may still answer a sink that was stopped; its answers take milliseconds.
constexpr qint64 ServerSettleMs = 200;

// Stopped sinks, kept for a moment before they are deleted. At the end of its data a Qt sink asks the
// server to drain it, and the server's answer still reaches the sink when it was stopped meanwhile. The
// last ones are also waited for before the output goes, for Qt drops its server connection at exit in
// a way that does not bear an answer arriving at that moment.
class RetiredSinks {
public:
    RetiredSinks() = default;
    RetiredSinks(const RetiredSinks&) = delete;
    RetiredSinks& operator=(const RetiredSinks&) = delete;
    ~RetiredSinks() { clear(); }

    void add(std::unique_ptr<QAudioSink> sink) {
        std::erase_if(sinks_, [](const Retired& r) { return r.since.hasExpired(ServerSettleMs); });
        Retired retired{std::move(sink), {}};
        retired.since.start();
        sinks_.push_back(std::move(retired));
    }

    void clear() {
        if (!sinks_.empty()) {
            const qint64 remainingMs = ServerSettleMs - sinks_.back().since.elapsed();
            if (remainingMs > 0)
                QThread::msleep(static_cast<unsigned long>(remainingMs));
        }
        sinks_.clear();
    }

private:
    struct Retired {
        std::unique_ptr<QAudioSink> sink;
        QElapsedTimer since;
    };
    std::vector<Retired> sinks_;
};

} // namespace

// Lives in the output thread: every call to it runs there.
class SoundPlayback : public QObject {
public:
    explicit SoundPlayback(std::function<void(bool)> reportPlaying)
        : source_(this), endCheck_(this), reportPlaying_(std::move(reportPlaying)) {
        endCheck_.setInterval(EndCheckIntervalMs);
        endCheck_.setTimerType(Qt::PreciseTimer);
        connect(&endCheck_, &QTimer::timeout, this, &SoundPlayback::checkEnd);
    }

    ~SoundPlayback() override {
        stop();
        retired_.clear();
    }

    bool start(const QAudioDevice& device, const WaveSound& sound) {
        stop();
        source_.setData(sound.samples);
        source_.open(QIODevice::ReadOnly);
        durationUs_ = sound.durationUs();
        sink_ = std::make_unique<QAudioSink>(device, sound.format);
        sink_->setBufferSize(sound.format.bytesForDuration(OutputBufferUs));
        sink_->start(&source_);
        if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
            retire();
            return false;
        }
        clock_.start();
        endCheck_.start();
        reportPlaying_(true);
        return true;
    }

    void stop() {
        endCheck_.stop();
        if (!sink_)
            return;
        retire();
        reportPlaying_(false);
    }

private:
    void retire() {
        sink_->stop();
        retired_.add(std::move(sink_));
        source_.close();
    }

    void checkEnd() {
        // processedUSecs counts what the server has played, which trails what the source handed over.
        const bool playedOut = source_.atEnd() && sink_->processedUSecs() >= durationUs_;
        const bool failed = sink_->state() == QAudio::StoppedState;
        const bool overdue = clock_.nsecsElapsed() / 1000 > durationUs_ + EndGraceUs;
        if (playedOut || failed || overdue)
            stop();
    }

    QBuffer source_;
    QTimer endCheck_;
    QElapsedTimer clock_;
    RetiredSinks retired_;
    std::unique_ptr<QAudioSink> sink_;
    qint64 durationUs_ = 0;
    std::function<void(bool)> reportPlaying_;
};

SoundOutput::SoundOutput() : playback_(new SoundPlayback([this](bool playing) { setPlaying(playing); })) {
    thread_.setObjectName(QStringLiteral("sound output"));
    playback_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, playback_, &QObject::deleteLater);
    thread_.start();
}

SoundOutput::~SoundOutput() {
    stop();
    thread_.quit();
    thread_.wait();
}

bool SoundOutput::start(const QAudioDevice& device, const WaveSound& sound) {
    bool started = false;
    QMetaObject::invokeMethod(
        playback_, [&] { started = playback_->start(device, sound); }, Qt::BlockingQueuedConnection);
    return started;
}

void SoundOutput::stop() {
    QMetaObject::invokeMethod(
        playback_, [this] { playback_->stop(); }, Qt::BlockingQueuedConnection);
}

void SoundOutput::waitForEnd() {
    std::unique_lock lock(mutex_);
    playingChanged_.wait(lock, [this] { return !playing_; });
}

bool SoundOutput::isPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

void SoundOutput::setPlaying(bool playing) {
    {
        std::lock_guard lock(mutex_);
        playing_ = playing;
    }
    playingChanged_.notify_all();
}

} // namespace platform
