#pragma once
#include "data/SoundData.h"

namespace Korvel::Sound {

/// The sound table "Configuration/SoundData"; empty, with an error line naming the file and the
/// fault, when it is missing or malformed.
SoundData LoadSoundTable();

}  // namespace Korvel::Sound
