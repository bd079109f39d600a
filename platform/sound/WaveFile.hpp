#pragma once
#include <QByteArray>
#include <optional>

namespace platform {

// Unsigned 8-bit samples, or signed 16-bit little-endian ones: the two that wave files of PCM hold.
enum class SampleFormat { UInt8, Int16 };

// How a sound's samples are laid out: all that the sound server needs to play them.
struct AudioFormat {
    int sampleRate = 0;
    int channelCount = 0;
    SampleFormat sampleFormat = SampleFormat::Int16;

    int bytesPerFrame() const { return channelCount * (sampleFormat == SampleFormat::UInt8 ? 1 : 2); }
    // The playing time of that many bytes of samples, counting whole frames only.
    qint64 durationUs(qsizetype bytes) const;
};

// The samples of a wave file and the format they are in.
struct WaveSound {
    AudioFormat format;
    QByteArray samples;

    qint64 durationUs() const { return format.durationUs(samples.size()); }
};

// Reads a RIFF wave file of 8- or 16-bit PCM, mono or stereo. Anything else is not a sound we play.
std::optional<WaveSound> decodeWave(const QByteArray& file);

} // namespace platform
