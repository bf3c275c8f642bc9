#pragma once
// The sound of a game event: an object on a location (a unit's type chooses the wave)
// or one of the sound codes iSoundExplosion, iSoundFerry, iSoundFrigate. Played
// through the program's one sound object wmSound, created by the first request.
#include "platform/vb/types.h"

#include <QString>

namespace modAnalysis {

// iIndex: an object index (1 to 1000) on location iOrt, or a sound code (0, or above
// 1000). iOrt 1000 stands for the current location and is replaced by it. The wave
// file is "Sounds\" & name & ".wav", relative to the current directory.
void Sound(vb::Integer& iIndex, vb::Integer& iOrt);

// The wave name Sound chooses for a record of type byteTyp ("Man" for persons).
QString SoundNameOfType(int byteTyp);

} // namespace modAnalysis
