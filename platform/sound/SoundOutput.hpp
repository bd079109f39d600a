#pragma once
#include "platform/sound/WaveFile.hpp"
#include <memory>

namespace platform {

// Plays one sound at a time through the desktop's sound server. The sound library runs a thread of its
// own, so the sound goes on while the calling thread is busy, or blocked waiting for its end. It talks to
// the server itself rather than through Qt's audio output: Qt 6.4 closes that connection at exit without
// stopping or locking its thread, which now and then aborted a program at its end. Here the thread and
// the connection end with the output.
class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Connects to the sound server unless connected; false when there is none or it has no output.
    bool hasOutput();
    static bool canPlay(const AudioFormat& format);
    // Stops what is playing and plays the sound from its start; false when the server refuses it.
    bool start(const WaveSound& sound);
    void stop();
    // Returns once the sound has played to its end or was stopped.
    void waitForEnd();
    bool isPlaying() const;

private:
    class Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace platform
