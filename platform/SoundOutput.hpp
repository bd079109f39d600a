#pragma once
#include "platform/WaveFile.hpp"
#include <QAudioDevice>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace platform {

class SoundPlayback;

// Plays one sound at a time on a thread of its own, so that the sound goes on while the calling thread
// is busy, or blocked waiting for its end.
class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Stops what is playing and plays the sound from its start; false when the device refuses it.
    bool start(const QAudioDevice& device, const WaveSound& sound);
    void stop();
    // Returns once the sound has played to its end or was stopped.
    void waitForEnd();
    bool isPlaying() const;

private:
    void setPlaying(bool playing);

    QThread thread_;
    SoundPlayback* playback_;
    mutable std::mutex mutex_;
    std::condition_variable playingChanged_;
    bool playing_ = false;
};

} // namespace platform
