// velmora: the game's executable. Until the start-up scene exists it offers the developer flags only.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("velmora [--headless] [--frames N] [--data-dir DIR]\n"
                      "The start-up scene is not built yet: only the developer flags are offered.");
            return 0;
        }
    }
    std::puts("velmora: the start-up scene is not built yet (see --help)");
    return 0;
}
