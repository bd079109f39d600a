/*
 * Plays a sound effect through the given player, or silently does nothing when effects are off or
 * the file is absent.
 */
#include "platform/sound/SoundEffects.hpp"
#include "platform/sound/MediaPlayer.hpp"
#include <QFileInfo>

namespace platform {

void PlaySoundEffect(MediaPlayer& player, bool soundEffectsOn, const QString& programDir, const QString& fileName,
                     bool waitForEnd) {
    if (!soundEffectsOn)
        return;
    const QString path = programDir + fileName;
    if (!QFileInfo(path).isFile())
        return;
    player.setFileName(path);
    player.Open();
    // Set after Open, which would use up the flag before Play could see it.
    if (waitForEnd)
        player.setWait(true);
    player.Play();
}

} // namespace platform
