// velmora: the game's executable (see GameUsage for its flags).
#include "platform/app/GameLoop.h"
#include "platform/app/PlayerPrefs.h"
#include "screens/Localization.h"
#include "screens/StartupLanguage.h"

namespace {

vel::GameHooks GameHooks() {
    vel::GameHooks hooks;
    hooks.languageRefusal = [](const std::string& name) { return TextLanguageRefusal(name); };
    // Any view shows its texts in the start-up language; the start-up scene applies the same rule again.
    hooks.start = [] {
        ApplyStartupLanguage(Korvel::Localization::Localization::Current(), vel::PlayerPrefs::GetString("LanguageSetting"));
    };
    return hooks;
}

}  // namespace

int main(int argc, char** argv) { return vel::RunGame(argc, argv, GameHooks()); }
