#pragma once
#include "platform/sound/SoundOutput.hpp"
#include "platform/sound/WaveFile.hpp"
#include <QObject>
#include <QString>
#include <optional>

namespace platform {

// The invisible player of wave files: set the file name, open it, play it, optionally waiting for the end.
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    const QString& FileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    // When set, the next command returns only once it is done; the setting holds for that command only.
    bool Wait() const { return wait_; }
    void setWait(bool wait) { wait_ = wait; }

    // Closes what is open, stopping a sound that still plays, and opens FileName. Throws Error, with
    // nothing left open, when the file cannot be played or there is no audio output.
    void Open();
    // Plays the open file from its start. A sound that cannot start is not reported.
    void Play();
    void Close();

    bool isOpen() const { return sound_.has_value(); }
    bool isPlaying() const { return output_.isPlaying(); }
    // The file of the sound that is playing, empty when none plays.
    QString playingFile() const;

signals:
    // Emitted on the caller's thread once a sound has started to play.
    void started(const QString& fileName);

private:
    bool takeWait();
    void closeSound();

    QString fileName_;
    bool wait_ = false;
    QString openFile_;
    std::optional<WaveSound> sound_;
    SoundOutput output_;
};

} // namespace platform
