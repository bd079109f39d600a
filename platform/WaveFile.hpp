#pragma once
#include <QAudioFormat>
#include <QByteArray>
#include <optional>

namespace platform {

// The samples of a wave file and the format they are in.
struct WaveSound {
    QAudioFormat format;
    QByteArray samples;

    qint64 durationUs() const { return format.durationForBytes(samples.size()); }
};

// Reads a RIFF wave file of 8- or 16-bit PCM, mono or stereo. Anything else is not a sound we play.
std::optional<WaveSound> decodeWave(const QByteArray& file);

} // namespace platform
