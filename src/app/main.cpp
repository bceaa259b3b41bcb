// velmora: the game's executable (see GameUsage for its flags).
#include <cstdio>
#include <memory>

#include "platform/app/DataFolderLock.h"
#include "platform/app/GameLoop.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // Taken before anything opens a store of the folder; bad flags and --help are left to RunGame.
    std::unique_ptr<vel::DataFolderLock> lock;
    std::string ignored;
    if (auto options = vel::ParseGameOptions(args, ignored); options && !options->help) {
        std::filesystem::path folder = options->dataDir.empty() ? vel::DefaultDataDir() : std::filesystem::path(options->dataDir);
        if (!folder.empty()) {
            lock = std::make_unique<vel::DataFolderLock>(folder);
            if (!lock->held()) {
                std::fprintf(stderr, "velmora: %s (%s)\n", lock->error().c_str(), folder.c_str());
                return 1;
            }
        }
    }
    return vel::RunGame(args);
}
