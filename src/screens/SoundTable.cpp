/*
 * Loads the sound table from resources and returns it by value, turning a missing asset or a
 * TableImportError into a log line, so the caller gets a table object in those cases too.
 */
#include "screens/SoundTable.h"

#include "data/TableImportError.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace Korvel::Sound {
namespace {
constexpr const char* kSoundDataPath = "Configuration/SoundData";
}

SoundData LoadSoundTable() {
    SoundData table;
    auto asset = vel::Resources::Load<vel::TextAsset>(kSoundDataPath);
    if (!asset) {
        vel::Log::Errorf("Sound: the sound table {} is missing", kSoundDataPath);
        return table;
    }
    try {
        table.LoadJson(asset->text, kSoundDataPath);
    } catch (const TableImportError& e) {
        vel::Log::Errorf("Sound: {}", e.what());
    }
    return table;
}

}  // namespace Korvel::Sound
