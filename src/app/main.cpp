// velmora: the game's executable (see GameUsage for its flags).
#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    bool autoplay = std::find(args.begin() + 1, args.end(), "--autoplay") != args.end();
    return vel::RunGame(args, GameHooks(autoplay));
}
