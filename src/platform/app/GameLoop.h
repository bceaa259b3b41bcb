#pragma once
// The velmora executable's run: flags, the engine, the window or headless back ends, the frame
// loop and the final screenshot. main() is one call to RunGame.
#include <filesystem>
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
};

/// Parses the flags (argv[0] is the program); nothing, with `error` naming the flag, when they are bad.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error);
std::string GameUsage();
/// $XDG_DATA_HOME/velmora, else ~/.local/share/velmora; empty (a temporary folder) without either.
std::filesystem::path DefaultDataDir();

/// Runs the game; returns the process exit code (0, 1 when something failed, 2 for bad flags).
int RunGame(int argc, char** argv);
int RunGame(const std::vector<std::string>& args);

}  // namespace vel
