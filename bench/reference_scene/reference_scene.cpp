// The reference scene, drawn by Velmora and by a bare SDL2 program (the floor), each in its own
// process so that start-up and memory are honest, both with the dummy video driver and SDL's
// software renderer. For each variant it runs both N frames, several times, and prints the
// medians of: time from process start to the first presented frame, CPU time per frame over all
// threads (after the first frame), and peak RSS; then Velmora ÷ floor for each, CPU last.
// Before them, the wall time of `velmora --help` (process start to exit); the last line is the
// reference scene's ratios.
// Usage: bench_reference_scene [--frames N] [--runs R] [--baseline BUILD_DIR]
//   --baseline  also measures the Velmora programs of another build folder (an earlier commit).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SceneRecipe.h"

extern char** environ;

namespace {

using reference::Variant;

struct Sample {
    double firstFrameMs = 0, cpuPerFrameMs = 0, peakRssMiB = 0;
};

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long long Field(const std::string& line, const std::string& name) {
    auto at = line.find(name + "=");
    if (at == std::string::npos) return -1;
    return std::atoll(line.c_str() + at + name.size() + 1);
}

class Runner {
public:
    explicit Runner(std::string scratch) : scratch_(std::move(scratch)) {}

    /// Runs one program to its end; nothing, after saying why, when it fails. Without `report`,
    /// the program prints no line of figures and only its wall time is kept (as firstFrameMs).
    std::optional<Sample> Run(const std::vector<std::string>& args, bool report = true) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software"};
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with("SDL_VIDEODRIVER=") && !std::string(*e).starts_with("SDL_AUDIODRIVER=") &&
                !std::string(*e).starts_with("SDL_RENDER_DRIVER="))
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string out = scratch_ + "/stdout", err = scratch_ + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const long long start = MonotonicNs();
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            std::fprintf(stderr, "reference_scene: cannot start %s\n", argv[0]);
            return std::nullopt;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const long long end = MonotonicNs();
        std::string line = ReadFile(out);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (report && line.find("reference_scene:") == std::string::npos)) {
            std::fprintf(stderr, "reference_scene: %s failed (status %d):\n%s%s", argv[0], status, line.c_str(), ReadFile(err).c_str());
            return std::nullopt;
        }
        if (!report) return Sample{static_cast<double>(end - start) / 1e6, 0, static_cast<double>(usage.ru_maxrss) / 1024.0};
        const long long first = Field(line, "first_frame_ns"), cpuFirst = Field(line, "cpu_first_ns"),
                        cpuEnd = Field(line, "cpu_end_ns"), frames = Field(line, "frames");
        Sample s;
        s.firstFrameMs = static_cast<double>(first - start) / 1e6;
        s.cpuPerFrameMs = frames > 1 ? static_cast<double>(cpuEnd - cpuFirst) / 1e6 / static_cast<double>(frames - 1) : 0;
        s.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        return s;
    }

private:
    std::string scratch_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Sample MedianOf(const std::vector<Sample>& samples) {
    std::vector<double> first, cpu, rss;
    for (const Sample& s : samples) {
        first.push_back(s.firstFrameMs);
        cpu.push_back(s.cpuPerFrameMs);
        rss.push_back(s.peakRssMiB);
    }
    return {Median(first), Median(cpu), Median(rss)};
}

bool ParseFlag(int argc, char** argv, int& i, const char* name, int& out) {
    if (std::string(argv[i]) != name || i + 1 >= argc) return false;
    std::string v = argv[++i];
    return std::from_chars(v.data(), v.data() + v.size(), out).ec == std::errc() && out >= 1;
}

/// One program measured: its row's name, the game executable it times with --help, and how it
/// is started for a variant.
struct Program {
    std::string name;
    std::string game;
    std::function<std::vector<std::string>(const Variant&, int frames)> args;
};

Program Floor() {
    return {"bare SDL2 (floor)", "", [](const Variant& v, int frames) {
                return std::vector<std::string>{REFERENCE_FLOOR, std::to_string(v.shapes), std::to_string(v.labels),
                                                std::to_string(frames)};
            }};
}

/// Velmora as built in `buildDir` (this build when empty).
Program Velmora(const std::string& name, const std::string& buildDir) {
    std::string game = buildDir.empty() ? REFERENCE_GAME : buildDir + "/velmora";
    std::string scene = buildDir.empty() ? REFERENCE_VELMORA : buildDir + "/bench/reference_scene/bench_reference_velmora";
    return {name, game, [scene](const Variant& v, int frames) {
                return std::vector<std::string>{scene, std::string("Prefabs/") + v.templateName, std::to_string(frames)};
            }};
}

std::string Ratios(const Sample& m, const Sample& f) {
    char text[200];
    std::snprintf(text, sizeof text, "first frame %.2fx, peak RSS %.2fx, CPU per frame %.2fx", m.firstFrameMs / f.firstFrameMs,
                  m.peakRssMiB / f.peakRssMiB, f.cpuPerFrameMs > 0 ? m.cpuPerFrameMs / f.cpuPerFrameMs : 0);
    return text;
}

void PrintTable(const Variant& v, int frames, int runs, const std::vector<Program>& programs, const std::vector<Sample>& medians) {
    std::printf("%s (%d shapes, %d labels), %d frames, median of %d runs:\n", v.name, v.shapes, v.labels, frames, runs);
    std::printf("  %-26s %12s %12s %15s\n", "", "first frame", "peak RSS", "CPU per frame");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-26s %9.1f ms %8.1f MiB %12.2f ms\n", programs[p].name.c_str(), medians[p].firstFrameMs,
                    medians[p].peakRssMiB, medians[p].cpuPerFrameMs);
    for (std::size_t p = 1; p < programs.size(); ++p) {
        const Sample &m = medians[p], &f = medians[0];
        std::printf("  %-26s %11.2fx %11.2fx %14.2fx\n", (programs[p].name + " / floor").c_str(), m.firstFrameMs / f.firstFrameMs,
                    m.peakRssMiB / f.peakRssMiB, f.cpuPerFrameMs > 0 ? m.cpuPerFrameMs / f.cpuPerFrameMs : 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, runs = 5;
    std::string baseline;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--baseline" && i + 1 < argc) {
            baseline = argv[++i];
        } else if (!ParseFlag(argc, argv, i, "--frames", frames) && !ParseFlag(argc, argv, i, "--runs", runs)) {
            std::fprintf(stderr, "usage: %s [--frames N] [--runs R] [--baseline BUILD_DIR] (N and R at least 1)\n", argv[0]);
            return 2;
        }
    }
    std::vector<Program> programs{Floor(), Velmora("Velmora", "")};
    // Another build of the tree (an earlier commit) measured in the same runs, for before and after.
    if (!baseline.empty()) {
        programs.push_back(Velmora("Velmora, baseline", baseline));
        std::printf("baseline: the build in %s\n", baseline.c_str());
    }
    char scratch[] = "/tmp/velmora-reference-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("reference_scene: mkdtemp");
        return 1;
    }
    Runner runner(scratch);
    std::string last;
    bool ok = true;
    for (const Program& program : programs) {
        if (program.game.empty()) continue;
        std::vector<Sample> help;
        for (int r = 0; r < std::max(runs, 20) && ok; ++r) {
            auto sample = runner.Run({program.game, "--help"}, false);
            if (!sample) ok = false;
            else help.push_back(*sample);
        }
        if (ok)
            std::printf("velmora --help (%s), process start to exit: %.1f ms (median of %zu runs)\n", program.name.c_str(),
                        MedianOf(help).firstFrameMs, help.size());
    }
    for (const Variant& v : reference::kVariants) {
        std::vector<std::vector<Sample>> samples(programs.size());
        for (int r = 0; r < runs && ok; ++r) {
            // Rotating which goes first keeps a warm cache from favouring one of them.
            for (std::size_t k = 0; k < programs.size() && ok; ++k) {
                std::size_t p = (static_cast<std::size_t>(r) + k) % programs.size();
                auto sample = runner.Run(programs[p].args(v, frames));
                if (!sample) ok = false;
                else samples[p].push_back(*sample);
            }
        }
        if (!ok) break;
        std::vector<Sample> medians;
        for (const auto& s : samples) medians.push_back(MedianOf(s));
        PrintTable(v, frames, runs, programs, medians);
        if (last.empty()) last = "reference_scene: Velmora / floor: " + Ratios(medians[1], medians[0]) + "\n";
    }
    std::remove((std::string(scratch) + "/stdout").c_str());
    std::remove((std::string(scratch) + "/stderr").c_str());
    rmdir(scratch);
    if (!ok) return 1;
    std::fputs(last.c_str(), stdout);
    return 0;
}
