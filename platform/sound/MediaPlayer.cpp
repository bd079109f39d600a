/*
 * Plays wave files in two steps: Open decodes the whole file into memory, and Play hands those
 * samples to the output. Open, Play and Close each take the wait flag first, so it never outlasts
 * the next command, even one that throws.
 */
#include "platform/sound/MediaPlayer.hpp"
#include "platform/base/Error.hpp"
#include <QFile>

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

    if (!output_.hasOutput())
        throw cannotPlay(fileName_, QStringLiteral("no audio output device is available"));
    if (!SoundOutput::canPlay(sound->format))
        throw cannotPlay(fileName_, QStringLiteral("the audio output cannot play its format"));

    // Set only after every check has passed, so a throw above leaves the player closed. The path
    // is kept apart from fileName_, which may be changed while this sound is open.
    sound_ = std::move(sound);
    openFile_ = fileName_;
}

void MediaPlayer::Play() {
    const bool wait = takeWait();
    if (!sound_ || !output_.start(*sound_))
        return;
    // Emitted before the wait, so that listeners hear of the sound while it plays and not after
    // its end.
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
    openFile_.clear();
}

} // namespace platform
