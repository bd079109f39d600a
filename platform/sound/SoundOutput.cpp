/*
 * Plays one decoded sound at a time through PulseAudio, on a thread that the library runs. The
 * public class forwards to Connection, which starts the thread and connects when first needed,
 * then feeds the stream from callbacks as it asks for samples. Once the last sample is written a
 * drain is requested, and its answer sets the timer that ends the sound. Normal end, failure,
 * timeout and explicit stop all go through stopLocked, which resets the state and wakes waiting
 * callers. Methods ending in Locked expect the caller to hold the loop's lock.
 */
#include "platform/sound/SoundOutput.hpp"
#include <algorithm>
#include <limits>
#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace platform {

namespace {

// The playback buffer aimed at, in microseconds. At 44,100 Hz in 16-bit stereo, 176,400 bytes a
// second, 100 ms come to 17,640 bytes.
constexpr pa_usec_t OutputBufferUs = 100'000;
// A server that stops answering must not hold a waiting caller for ever.
constexpr pa_usec_t EndGraceUs = 2'000'000;
constexpr const char* ProgramName = "Harbelind";

// Translates the format into the library's terms; false for anything but 8- or 16-bit mono or
// stereo at a positive rate that the library accepts. Both canPlay and start go through here, so
// they agree on what is playable.
bool sampleSpec(const AudioFormat& format, pa_sample_spec& sampleFormat) {
    switch (format.sampleFormat) {
    case SampleFormat::UInt8:
        sampleFormat.format = PA_SAMPLE_U8;
        break;
    case SampleFormat::Int16:
        // Wave files hold little-endian samples whatever the machine.
        sampleFormat.format = PA_SAMPLE_S16LE;
        break;
    default:
        return false;
    }
    const int channels = format.channelCount;
    const int rate = format.sampleRate;
    if (channels < 1 || channels > 2 || rate <= 0)
        return false;
    sampleFormat.channels = static_cast<uint8_t>(channels);
    sampleFormat.rate = static_cast<uint32_t>(rate);
    return pa_sample_spec_valid(&sampleFormat) != 0;
}

} // namespace

// The sound library's objects are used only under the lock of its thread, which its callbacks also hold.
// Nothing is freed while a callback could still reach it: a stream's callbacks and pending operations are
// dropped before the stream goes, and the thread is stopped before the connection object goes. The
// connection is closed under the lock, as the library requires.
class SoundOutput::Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ~Connection() {
        if (!loop_)
            return;
        {
            // The inner block releases the lock before the thread is stopped. Stopping waits for
            // the thread to finish, and that thread needs the lock to do so.
            Lock lock(loop_);
            disconnectLocked();
        }
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // Asks the server for its default sink, which may block on connecting and on the answer. A
    // live connection alone is not enough, since a server can run without a sink.
    bool hasOutput() {
        if (!startLoop())
            return false;
        Lock lock(loop_);
        if (!connectLocked())
            return false;
        // The callback writes into this local through a pointer, so the method must not return
        // before waitLocked has seen the operation finish or be cancelled.
        SinkQuery query{loop_, false};
        pa_operation* operation = pa_context_get_sink_info_by_name(context_, "@DEFAULT_SINK@", sinkFound, &query);
        if (!operation)
            return false;
        waitLocked(operation);
        return query.found;
    }

    // Replaces the current sound and blocks until the new stream is ready or has failed, not until
    // the sound ends. The state is filled in before the stream connects, because the callbacks
    // that use it can run as soon as a wait below releases the lock.
    bool start(const WaveSound& sound) {
        if (!startLoop())
            return false;
        Lock lock(loop_);
        stopLocked();
        pa_sample_spec sampleFormat{};
        if (!connectLocked() || !sampleSpec(sound.format, sampleFormat))
            return false;
        pa_channel_map channels;
        pa_channel_map_init_auto(&channels, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);

        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
        stream_ = pa_stream_new_with_proplist(context_, "sound effect", &sampleFormat, &channels, properties);
        pa_proplist_free(properties);
        if (!stream_)
            return false;
        // QByteArray shares its data, so this keeps the samples alive for the library's thread
        // without copying them, even if the caller drops its sound.
        samples_ = sound.samples;
        written_ = 0;
        ready_ = false;
        playing_ = true;
        // The latest end, in case the server never answers: a sound of 3 s is cut off 5 s from
        // now. As it is armed before the stream connects, it also limits the wait for the stream
        // to become ready. drainedLocked later moves it to the real end.
        endTimer_ = pa_context_rttime_new(context_, pa_rtclock_now() + durationUs(sound) + EndGraceUs, endDue, this);
        if (!endTimer_) {
            stopLocked();
            return false;
        }
        pa_stream_set_state_callback(stream_, streamChanged, this);
        pa_stream_set_write_callback(stream_, streamWritable, this);

        // The largest 32-bit value tells the library to leave that buffer setting to the server.
        constexpr uint32_t ServerChooses = std::numeric_limits<uint32_t>::max();
        pa_buffer_attr buffer{ServerChooses, ServerChooses, ServerChooses, ServerChooses, ServerChooses};
        buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(OutputBufferUs, &sampleFormat));
        // A sound shorter than the buffer would otherwise wait for more before it starts.
        buffer.prebuf = static_cast<uint32_t>(std::min<qsizetype>(buffer.tlength, samples_.size()));
        // The two timing flags keep latency figures up to date, which drainedLocked needs to place
        // the end of the sound.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
            stopLocked();
            return false;
        }
        // Waiting releases the lock, so a callback may stop the sound meanwhile and set stream_ to
        // null; it has to be tested again before each use.
        while (stream_ && pa_stream_get_state(stream_) == PA_STREAM_CREATING)
            pa_threaded_mainloop_wait(loop_);
        // A short sound may even have ended by now: it started all the same.
        if (!ready_)
            stopLocked();
        // stopLocked leaves ready_ alone, so a sound that became ready and was already stopped
        // still counts as started.
        return ready_;
    }

    void stop() {
        if (!loop_)
            return;
        Lock lock(loop_);
        stopLocked();
    }

    // Returns at once when nothing plays. The flag is tested under the lock, which the wait gives
    // up only while sleeping, so the signal from stopLocked cannot slip in between test and wait.
    void waitForEnd() {
        if (!loop_)
            return;
        Lock lock(loop_);
        while (playing_)
            pa_threaded_mainloop_wait(loop_);
    }

    bool isPlaying() {
        if (!loop_)
            return false;
        Lock lock(loop_);
        return playing_;
    }

private:
    // Holds the loop's lock for a scope, so that early returns release it too. It must not be
    // taken on the loop's own thread: callbacks there already run with the lock held.
    class Lock {
    public:
        explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    struct SinkQuery {
        pa_threaded_mainloop* loop;
        bool found;
    };

    static pa_usec_t durationUs(const WaveSound& sound) {
        return static_cast<pa_usec_t>(std::max<qint64>(sound.durationUs(), 0));
    }

    // loop_ is set only once the thread runs, so a non-null loop_ means a running thread. After a
    // failure it stays null and the next call tries again.
    bool startLoop() {
        if (loop_)
            return true;
        pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
        if (!loop)
            return false;
        pa_threaded_mainloop_set_name(loop, "sound output");
        if (pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            return false;
        }
        loop_ = loop;
        return true;
    }

    // Reuses a ready connection, or else builds a new one and blocks until it is ready or has
    // failed. On failure context_ is null again, so a later call starts afresh.
    bool connectLocked() {
        if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
            return true;
        // A connection that the server ended is replaced.
        disconnectLocked();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), ProgramName);
        if (!context_)
            return false;
        pa_context_set_state_callback(context_, contextChanged, this);
        // A journal does not start a sound server of its own.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            disconnectLocked();
            return false;
        }
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY)
                return true;
            // Failed and terminated are final states; waiting on after either could last for ever.
            if (!PA_CONTEXT_IS_GOOD(state)) {
                disconnectLocked();
                return false;
            }
            pa_threaded_mainloop_wait(loop_);
        }
    }

    // The stream and its timer belong to the connection, so they go first. The callback is removed
    // before disconnecting, since that is itself a state change that would be reported.
    void disconnectLocked() {
        stopLocked();
        if (!context_)
            return;
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }

    // A failing connection cancels the operation without calling it back, and its state change wakes us.
    void waitLocked(pa_operation* operation) {
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop_);
        pa_operation_unref(operation);
    }

    // Drops whatever exists of the current sound and may be called at any stage, even when nothing
    // plays. It runs on callers' threads and inside callbacks. The pending drain goes before the
    // stream, so that its answer cannot arrive for a stream already released.
    void stopLocked() {
        if (drain_) {
            pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
            drain_ = nullptr;
        }
        if (endTimer_) {
            pa_threaded_mainloop_get_api(loop_)->time_free(endTimer_);
            endTimer_ = nullptr;
        }
        if (stream_) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        samples_.clear();
        written_ = 0;
        playing_ = false;
        // Wakes waitForEnd, and a start still waiting for its stream, to look at the state again.
        pa_threaded_mainloop_signal(loop_, 0);
    }

    // Sends at most what the stream asks for. With 10,000 bytes of which 8,820 are written, a
    // request for 8,820 sends the last 1,180 and then asks for the drain. An empty sound goes
    // straight to the drain. The library copies the bytes, as no free callback is given.
    void writeLocked(size_t wanted) {
        const auto count = std::min<qsizetype>(static_cast<qsizetype>(wanted), samples_.size() - written_);
        if (count > 0) {
            if (pa_stream_write(stream_, samples_.constData() + written_, static_cast<size_t>(count), nullptr, 0,
                                PA_SEEK_RELATIVE) < 0) {
                stopLocked();
                return;
            }
            written_ += count;
        }
        // While a drain is pending, further requests for samples do not ask for another.
        if (written_ == samples_.size() && !drain_) {
            drain_ = pa_stream_drain(stream_, streamDrained, this);
            if (!drain_)
                stopLocked();
        }
    }

    // The server answers a drain once it has taken the last samples; they are heard after its latency, and
    // closing the stream sooner would cut them.
    void drainedLocked() {
        pa_operation_unref(drain_);
        drain_ = nullptr;
        pa_usec_t latency = 0;
        int negative = 0;
        // An unknown or negative latency counts as none, so the sound ends at once.
        if (pa_stream_get_latency(stream_, &latency, &negative) != 0 || negative)
            latency = 0;
        // Moves the timer from its distant limit to the audible end: with 80 ms of latency it
        // fires 80 ms from now. The cap keeps an absurd latency from holding a waiting caller
        // longer than the grace time.
        pa_context_rttime_restart(context_, endTimer_, pa_rtclock_now() + std::min(latency, EndGraceUs));
    }

    // Only wakes the waiting thread; connectLocked and waitLocked read the new state for
    // themselves.
    static void contextChanged(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Connection*>(self)->loop_, 0);
    }

    static void streamChanged(pa_stream* stream, void* self) {
        auto* connection = static_cast<Connection*>(self);
        // stream_ names the current sound's stream; an event of any other must not touch the state
        // of the sound that replaced it.
        if (stream != connection->stream_)
            return;
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            connection->ready_ = true;
        if (!PA_STREAM_IS_GOOD(state))
            connection->stopLocked();
        pa_threaded_mainloop_signal(connection->loop_, 0);
    }

    static void streamWritable(pa_stream* stream, size_t wanted, void* self) {
        auto* connection = static_cast<Connection*>(self);
        if (stream == connection->stream_)
            connection->writeLocked(wanted);
    }

    // The success value is ignored: a drain that failed also leads to the timer and so to the end
    // of the sound.
    static void streamDrained(pa_stream* stream, int, void* self) {
        auto* connection = static_cast<Connection*>(self);
        if (stream == connection->stream_ && connection->drain_)
            connection->drainedLocked();
    }

    // The library calls this once with the sink and once more with a nonzero last to close the
    // list, or with a negative one on error. Only a call with a real entry counts as found.
    static void sinkFound(pa_context*, const pa_sink_info* sink, int last, void* query) {
        auto* found = static_cast<SinkQuery*>(query);
        if (last == 0 && sink)
            found->found = true;
        pa_threaded_mainloop_signal(found->loop, 0);
    }

    // Serves both as the normal end after a drain and as the cut-off when no answer came.
    static void endDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        static_cast<Connection*>(self)->stopLocked();
    }

    // Null until startLoop succeeds; stop, waitForEnd and isPlaying take that to mean that nothing
    // ever played.
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    pa_time_event* endTimer_ = nullptr;
    QByteArray samples_;
    // Bytes of samples_ already handed to the stream, from 0 up to its size.
    qsizetype written_ = 0;
    bool ready_ = false;
    bool playing_ = false;
};

SoundOutput::SoundOutput() : connection_(std::make_unique<Connection>()) {}

// Defined here because destroying the unique_ptr needs the complete Connection type, which the
// header only declares.
SoundOutput::~SoundOutput() = default;

bool SoundOutput::hasOutput() {
    return connection_->hasOutput();
}

bool SoundOutput::canPlay(const AudioFormat& format) {
    pa_sample_spec sampleFormat{};
    return sampleSpec(format, sampleFormat);
}

bool SoundOutput::start(const WaveSound& sound) {
    return connection_->start(sound);
}

void SoundOutput::stop() {
    connection_->stop();
}

void SoundOutput::waitForEnd() {
    connection_->waitForEnd();
}

bool SoundOutput::isPlaying() const {
    return connection_->isPlaying();
}

} // namespace platform
