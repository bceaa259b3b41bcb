// velmora: the game's executable (see GameUsage for its flags).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/app/DataFolderLock.h"
#include "platform/app/GameLoop.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/Engine.h"
#include "screens/Localization.h"
#include "screens/StartupLanguage.h"

namespace {

vel::GameHooks GameHooks(bool autoplay) {
    vel::GameHooks hooks;
    hooks.languageRefusal = [](const std::string& name) { return TextLanguageRefusal(name); };
    // Any view shows its texts in the start-up language; the start-up scene applies the same rule again.
    hooks.start = [autoplay] {
        ApplyStartupLanguage(Korvel::Localization::Localization::Current(), vel::PlayerPrefs::GetString("LanguageSetting"));
        if (autoplay) AutoplayBot::Attach(vel::Engine::Current());
    };
    return hooks;
}

// One game per data folder, taken before anything opens a store there; bad flags and --help
// are left to RunGame. Null when there is no folder to hold (a temporary one).
std::unique_ptr<vel::DataFolderLock> HoldDataFolder(const std::vector<std::string>& args, const vel::GameHooks& hooks) {
    std::string ignored;
    auto options = vel::ParseGameOptions(args, ignored, hooks);
    if (!options || options->help) return nullptr;
    std::filesystem::path folder = options->dataDir.empty() ? vel::DefaultDataDir() : std::filesystem::path(options->dataDir);
    if (folder.empty()) return nullptr;
    return std::make_unique<vel::DataFolderLock>(folder);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    bool autoplay = std::find(args.begin() + 1, args.end(), "--autoplay") != args.end();
    vel::GameHooks hooks = GameHooks(autoplay);
    std::unique_ptr<vel::DataFolderLock> lock = HoldDataFolder(args, hooks);
    if (lock && !lock->held()) {
        std::fprintf(stderr, "velmora: %s\n", lock->error().c_str());
        return 1;
    }
    return vel::RunGame(args, hooks);
}
