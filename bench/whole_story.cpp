// The whole story as `velmora --headless --autoplay` plays it from a fresh data folder: two passes
// of levels 1 to 12, start-up scene included, until level 1 opens for the third time. The figure
// is game seconds per CPU second of the process (the ad network's thread included): how much
// faster than a person a headless run plays. Prints the figure last.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/AutoplayBot.h"
#include "platform/app/GameLoop.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "screens/Localization.h"
#include "screens/StartupLanguage.h"

namespace {

/// What the run reached, read on every frame: the engine and the bot are gone once it returns.
struct RunSeen {
    double gameSeconds = 0;
    int wins = 0, retries = 0;
    bool finished = false;
};

class RunWatch : public vel::Component {
public:
    RunSeen* seen = nullptr;
    vel::Ref<AutoplayBot> bot;
    void Update() override {
        seen->gameSeconds = engine().time().unscaledTime;
        if (AutoplayBot* b = bot.get()) {
            seen->wins = b->wins;
            seen->retries = b->retries;
            seen->finished = b->finished();
        }
    }
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main() {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("velmora-whole-story-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    RunSeen seen;
    vel::GameHooks hooks;
    hooks.languageRefusal = [](const std::string& name) { return TextLanguageRefusal(name); };
    hooks.start = [&seen] {
        ApplyStartupLanguage(Korvel::Localization::Localization::Current(), vel::PlayerPrefs::GetString("LanguageSetting"));
        vel::Engine& engine = vel::Engine::Current();
        AutoplayBot& bot = AutoplayBot::Attach(engine);
        RunWatch& watch = bot.gameObject().AddComponent<RunWatch>();
        watch.seen = &seen;
        watch.bot = &bot;
    };
    const double cpuBefore = CpuSeconds();
    const int status = vel::RunGame({"velmora", "--headless", "--autoplay", "--data-dir", data.string()}, hooks);
    const double cpu = CpuSeconds() - cpuBefore;
    std::filesystem::remove_all(data);
    if (status != 0 || !seen.finished) {
        std::fprintf(stderr, "whole_story: the run did not end by its rule (exit %d, %d won, %d retries)\n", status,
                     seen.wins, seen.retries);
        return 1;
    }
    std::printf("whole_story: %.0f game s in %.2f CPU s, %d levels won, %d retries (headless, no drawing)\n",
                seen.gameSeconds, cpu, seen.wins, seen.retries);
    std::printf("whole_story: %.0f game seconds per CPU second (autoplay, two passes of the story)\n",
                cpu > 0 ? seen.gameSeconds / cpu : 0.0);
    return 0;
}
