/*
 * Builds RIFF/WAVE files in memory and checks which ones decodeWave accepts and what it returns
 * for them. Small helpers nest into each other: numbers into a format body, bodies into chunks,
 * chunks into a file. Two tables of such files feed one test for playable and one for refused
 * input. The last tests check the computed duration and the program's own sound files on disk.
 */
#include "platform/sound/WaveFile.hpp"
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using platform::decodeWave;

namespace {

// Gives the same bytes on any host: 0x0102 becomes 02 01.
QByteArray le16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 2);
}

QByteArray le32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The id must have four characters. The size field leaves out the pad byte: a body of "abc" is
// stored with size 3 but takes 4 + 4 + 3 + 1 = 12 bytes.
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray bytes = QByteArray(id, 4) + le32(body.size()) + body;
    if (body.size() % 2)
        bytes += '\0';
    return bytes;
}

// Builds the 16-byte body with consistent derived fields: 2 channels of 16 bits at 44100 give a
// block align of 4 and a byte rate of 176400.
QByteArray fmtBody(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 blockAlign = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) + le16(blockAlign) + le16(bits);
}

// The size field counts the type and the chunks but not the first 8 bytes: without chunks it is 4
// in a file of 12 bytes.
QByteArray riff(const QByteArray& chunks, const char* type = "WAVE") {
    return "RIFF" + le32(4 + chunks.size()) + QByteArray(type, 4) + chunks;
}

// Eight bytes divide evenly into four frames of mono 16-bit or stereo 8-bit, or two of stereo
// 16-bit.
const QByteArray Frames("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
const QByteArray Mono16 = chunk("fmt ", fmtBody(1, 1, 44100, 16));

struct Playable {
    const char* name;
    QByteArray file;
    platform::SampleFormat sampleFormat;
    int channels;
    int rate;
    QByteArray samples;
};

void PrintTo(const Playable& c, std::ostream* out) {
    *out << c.name;
}

class PlayableWave : public ::testing::TestWithParam<Playable> {};

TEST_P(PlayableWave, GivesItsFormatAndSamples) {
    const Playable& c = GetParam();
    const auto sound = decodeWave(c.file);
    // Stops here on a refused file, since the checks below dereference the result.
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->format.sampleFormat, c.sampleFormat);
    EXPECT_EQ(sound->format.channelCount, c.channels);
    EXPECT_EQ(sound->format.sampleRate, c.rate);
    EXPECT_EQ(sound->samples, c.samples);
}

// In dataCutShortKeepsWholeFrames the data chunk claims 1000 bytes but only 7 follow. A stereo
// 16-bit frame takes 4, so one whole frame is kept and the other 3 bytes are dropped. In
// fmtWithExtensionSize the format body has 18 bytes instead of 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayableWave,
    ::testing::Values(
        Playable{"mono16", riff(Mono16 + chunk("data", Frames)), platform::SampleFormat::Int16, 1, 44100, Frames},
        Playable{"stereo8", riff(chunk("fmt ", fmtBody(1, 2, 22050, 8)) + chunk("data", Frames)),
                 platform::SampleFormat::UInt8, 2, 22050, Frames},
        // Odd-sized chunks carry a pad byte that is not part of their size.
        Playable{"otherChunksAroundFmt",
                 riff(chunk("LIST", "abc") + Mono16 + chunk("fact", le32(4)) + chunk("data", Frames)),
                 platform::SampleFormat::Int16, 1, 44100, Frames},
        Playable{"fmtWithExtensionSize", riff(chunk("fmt ", fmtBody(1, 1, 8000, 16) + le16(0)) + chunk("data", Frames)),
                 platform::SampleFormat::Int16, 1, 8000, Frames},
        Playable{"dataCutShortKeepsWholeFrames",
                 riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + "data" + le32(1000) + Frames.left(7)),
                 platform::SampleFormat::Int16, 2, 44100, Frames.left(4)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct Unplayable {
    const char* name;
    QByteArray file;
};

void PrintTo(const Unplayable& c, std::ostream* out) {
    *out << c.name;
}

class UnplayableWave : public ::testing::TestWithParam<Unplayable> {};

TEST_P(UnplayableWave, IsRefused) {
    EXPECT_FALSE(decodeWave(GetParam().file).has_value());
}

// Most cases spoil one detail of a playable file. wrongBlockAlign keeps the first 12 bytes of the
// format body and then states 2 where 2 channels of 16 bits need 4. fmtTooShort declares 14 bytes
// and so lacks the bits field, while fmtCutShort declares 16 but ends after 12. dataBeforeFmt has
// both chunks intact, only in the wrong order.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnplayableWave,
    ::testing::Values(
        Unplayable{"empty", QByteArray()}, Unplayable{"text", "This is a letter, not a sound."},
        Unplayable{"headerOnly", riff(QByteArray())},
        Unplayable{"bigEndianContainer", "RIFX" + riff(Mono16 + chunk("data", Frames)).mid(4)},
        Unplayable{"notWave", riff(Mono16 + chunk("data", Frames), "AVI ")},
        Unplayable{"floatSamples", riff(chunk("fmt ", fmtBody(3, 1, 44100, 32)) + chunk("data", Frames))},
        Unplayable{"extensibleFormat", riff(chunk("fmt ", fmtBody(0xFFFE, 1, 44100, 16)) + chunk("data", Frames))},
        Unplayable{"bits24", riff(chunk("fmt ", fmtBody(1, 1, 44100, 24)) + chunk("data", Frames))},
        Unplayable{"threeChannels", riff(chunk("fmt ", fmtBody(1, 3, 44100, 16)) + chunk("data", Frames))},
        Unplayable{"rateZero", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + chunk("data", Frames))},
        Unplayable{"wrongBlockAlign",
                   riff(chunk("fmt ", fmtBody(1, 2, 44100, 16).left(12) + le16(2) + le16(16)) + chunk("data", Frames))},
        Unplayable{"fmtTooShort", riff(chunk("fmt ", fmtBody(1, 1, 44100, 16).left(14)) + chunk("data", Frames))},
        Unplayable{"fmtCutShort", riff(Mono16.left(20))}, Unplayable{"noFmt", riff(chunk("data", Frames))},
        Unplayable{"dataBeforeFmt", riff(chunk("data", Frames) + Mono16)},
        Unplayable{"noData", riff(Mono16 + chunk("LIST", "info"))}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(WaveSound, DurationFollowsFramesAndRate) {
    // 4410 frames of 4 bytes each; 4410 / 44100 is 0.1 s, or 100,000 microseconds.
    const QByteArray tenthOfASecond(4410 * 4, '\0');
    const auto sound = decodeWave(riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("data", tenthOfASecond)));
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->durationUs(), 100'000);
}

class ProgramSound : public ::testing::TestWithParam<const char*> {};

// The program's own sounds: short, audible, not clipped, and starting and ending without a click.
TEST_P(ProgramSound, IsAShortSixteenBitMonoWave) {
    QFile file(qEnvironmentVariable("HARBELIND_TEST_PROGRAM_DIR") + '/' + GetParam());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const auto sound = decodeWave(file.readAll());
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->format.sampleFormat, platform::SampleFormat::Int16);
    EXPECT_EQ(sound->format.channelCount, 1);
    EXPECT_EQ(sound->format.sampleRate, 44100);
    EXPECT_GE(sound->durationUs(), 200'000);
    EXPECT_LE(sound->durationUs(), 800'000);

    // Two bytes a sample, and with the single channel checked above a sample is also a frame.
    const qsizetype count = sound->samples.size() / 2;
    // With no samples, sample(count - 1) below would read before the buffer.
    ASSERT_GT(count, 0);
    const auto sample = [&](qsizetype i) {
        // The value is widened to int before abs, so -32768 gives 32768 without overflow.
        return std::abs(qFromLittleEndian<qint16>(sound->samples.constData() + 2 * i));
    };
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i)
        peak = std::max(peak, sample(i));
    // Full scale is 32767, so the loudest sample must lie between about 9 and 92 percent of it,
    // and the first and last samples below 1 percent.
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 30000);
    EXPECT_LT(sample(0), 300);
    EXPECT_LT(sample(count - 1), 300);
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramSound, ::testing::Values("exit.wav", "write.wav", "paper.wav", "valid.wav"),
                         [](const auto& testCase) {
                             // Cuts at the dot, which a test name may not contain.
                             return std::string(testCase.param).substr(0, std::string(testCase.param).find('.'));
                         });

} // namespace
