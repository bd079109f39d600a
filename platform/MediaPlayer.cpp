/*
 * Opens a wave file, plays it through output_ and closes it again. Open decodes the file into
 * sound_, Play hands that to the output, and Close drops it. The wait request serves one call
 * only: Open, Play and Close each use it up.
 */
#include "platform/MediaPlayer.hpp"
#include "platform/Error.hpp"
#include <QFile>
#include <QMediaDevices>

namespace platform {

namespace {

Error cannotPlay(const QString& path, const QString& reason) {
    return Error(QStringLiteral("Cannot play the sound file '%1': %2.").arg(path, reason));
}

} // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::Open() {
    takeWait();
    closeSound();

    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotPlay(fileName_, QStringLiteral("the file cannot be read"));
    std::optional<WaveSound> sound = decodeWave(file.readAll());
    if (!sound)
        throw cannotPlay(fileName_, QStringLiteral("it is not a playable wave file"));

    // The new sound is stored only after every check has passed; since the old one is already
    // closed, a throw leaves nothing open.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        throw cannotPlay(fileName_, QStringLiteral("no audio output device is available"));
    if (!device.isFormatSupported(sound->format))
        throw cannotPlay(fileName_, QStringLiteral("the audio output cannot play its format"));

    sound_ = std::move(sound);
    device_ = device;
    openFile_ = fileName_;
}

void MediaPlayer::Play() {
    const bool wait = takeWait();
    if (!sound_ || !output_.start(device_, *sound_))
        return;
    // Sent before the wait, so listeners hear of the sound while it is still playing.
    emit started(openFile_);
    if (wait)
        output_.waitForEnd();
}

void MediaPlayer::Close() {
    takeWait();
    closeSound();
}

QString MediaPlayer::playingFile() const {
    return isPlaying() ? openFile_ : QString();
}

bool MediaPlayer::takeWait() {
    const bool wait = wait_;
    wait_ = false;
    return wait;
}

void MediaPlayer::closeSound() {
    output_.stop();
    sound_.reset();
    device_ = QAudioDevice();
    openFile_.clear();
}

} // namespace platform
