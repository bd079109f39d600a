#pragma once
#include <QString>

namespace platform {

class MediaPlayer;

// The one rule for every sound of the program: with sound effects on and the file present in the
// program's folder, the player opens and plays it, waiting for its end when asked. programDir ends
// with "/". Errors of the player's open are not caught here.
void PlaySoundEffect(MediaPlayer& player, bool soundEffectsOn, const QString& programDir, const QString& fileName,
                     bool waitForEnd);

} // namespace platform
