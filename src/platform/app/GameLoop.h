#pragma once
// The velmora executable's run: flags, the engine, the window or headless back ends, the frame
// loop and the final screenshot. main() is one call to RunGame.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vel {

struct GameOptions {
    bool help = false;
    bool headless = false;
    bool autoplay = false;
    int frames = -1;                 ///< -1: until the game quits or the window closes
    std::string screenshot;          ///< PNG written after the last frame
    double screenshotEvery = 0;
    std::string screenshotDir;
    std::string dataDir;
    std::string lang;
    std::string view;                ///< template or "Scenes/Name" to show instead of the game
    std::string assets;              ///< a folder searched for assets before the game's own
    std::string renderer;            ///< auto, accelerated or software; empty: the "renderer" setting
    int fps = -1;                    ///< window frame cap; 0: unthrottled; -1: the game's own rate
};

/// What the game adds to the engine's run; main() fills it in.
struct GameHooks {
    /// Why a --lang value names none of the game's languages; empty when it names one.
    std::function<std::string(const std::string& name)> languageRefusal;
    /// Runs once the engine exists, before the view is loaded and the first frame runs.
    std::function<void()> start;
};

/// Frames a headless run without --frames draws: enough for a view's first drawn frame and for
/// the fade-ins its templates start (half a second of game time).
inline constexpr int kHeadlessDefaultFrames = 30;

/// Parses the flags (argv[0] is the program); nothing, with `error` naming the flag, when they are bad.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error,
                                            const GameHooks& hooks = {});
std::string GameUsage();
/// $XDG_DATA_HOME/velmora, else ~/.local/share/velmora; empty (a temporary folder) without either.
std::filesystem::path DefaultDataDir();

/// Runs the game; returns the process exit code (0, 1 when something failed, 2 for bad flags).
int RunGame(int argc, char** argv, const GameHooks& hooks = {});
int RunGame(const std::vector<std::string>& args, const GameHooks& hooks = {});

}  // namespace vel
