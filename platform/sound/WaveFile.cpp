/*
 * Decodes a wave file held in memory by walking its RIFF chunks until it meets the samples. The
 * format chunk must come before the data chunk, since it gives the frame size by which the data is
 * trimmed; other chunks are skipped. Anything malformed or unsupported gives an empty result.
 */
#include "platform/sound/WaveFile.hpp"
#include <QtEndian>
#include <algorithm>

namespace platform {

namespace {

constexpr quint16 PcmFormatTag = 1;
constexpr quint32 LowestRate = 1000;
constexpr quint32 HighestRate = 384000;

quint16 readLe16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}

quint32 readLe32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// Reads the 16 bytes that the caller has checked are there. The stated block size must agree with
// the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
std::optional<AudioFormat> pcmFormat(const char* fmt) {
    const quint16 tag = readLe16(fmt);
    const quint16 channels = readLe16(fmt + 2);
    const quint32 rate = readLe32(fmt + 4);
    const quint16 blockAlign = readLe16(fmt + 12);
    const quint16 bits = readLe16(fmt + 14);
    if (tag != PcmFormatTag || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < LowestRate ||
        rate > HighestRate || blockAlign != channels * bits / 8)
        return std::nullopt;

    return AudioFormat{static_cast<int>(rate), channels, bits == 8 ? SampleFormat::UInt8 : SampleFormat::Int16};
}

} // namespace

qint64 AudioFormat::durationUs(qsizetype bytes) const {
    const int frameSize = bytesPerFrame();
    if (frameSize <= 0 || sampleRate <= 0 || bytes <= 0)
        return 0;
    // Dividing by the frame size first drops a partial frame: 176,403 bytes of 4-byte frames are
    // 44,100 frames, at 44,100 Hz exactly 1,000,000 microseconds. The product is 64-bit, as it
    // would soon overflow an int.
    return 1'000'000LL * (bytes / frameSize) / sampleRate;
}

std::optional<WaveSound> decodeWave(const QByteArray& file) {
    constexpr qsizetype HeaderSize = 12;
    constexpr qsizetype ChunkHeaderSize = 8;
    constexpr qsizetype FmtSize = 16;
    if (file.size() < HeaderSize || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;

    const char* bytes = file.constData();
    std::optional<AudioFormat> format;
    qsizetype pos = HeaderSize;
    // Goes on only while a whole chunk header is left, so the id and size can be read within the
    // file.
    while (pos + ChunkHeaderSize <= file.size()) {
        const QByteArrayView id(bytes + pos, 4);
        const qsizetype declared = readLe32(bytes + pos + 4);
        const qsizetype body = pos + ChunkHeaderSize;
        const qsizetype present = file.size() - body;
        if (id == "fmt ") {
            if (declared < FmtSize || declared > present)
                return std::nullopt;
            format = pcmFormat(bytes + body);
            if (!format)
                return std::nullopt;
        } else if (id == "data") {
            if (!format)
                return std::nullopt;
            // A file cut short plays the whole frames it still holds.
            qsizetype length = std::min(declared, present);
            // Keeps whole frames only: 10 bytes of 4-byte frames become 8.
            length -= length % format->bytesPerFrame();
            return WaveSound{*format, file.mid(body, length)};
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a body of 5
        // bytes advances by 6.
        pos = body + declared + (declared & 1);
    }
    return std::nullopt;
}

} // namespace platform
