// The velmora executable as a person meets it: child processes of the real program, each flag with
// a good, a missing and a bad value, broken assets, an unwritable folder and a stale display. Each
// row checks the exit status and the first error line.
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBroken = std::string(VELMORA_TEST_FIXTURES) + "/broken_assets";
const std::string kBrokenServices = std::string(VELMORA_TEST_FIXTURES) + "/broken_services";

struct Outcome {
    int status = -1;
    std::string out, err;
    /// The first line the program wrote as an error: its own "velmora: ..." or a logged "error: ...".
    std::string FirstError() const {
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("velmora: ") || line.starts_with("error: ")) return line;
        return {};
    }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        char pattern[] = "/tmp/velmora-cli-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    ~CommandLineTest() override { fs::remove_all(dir_); }

    static fs::path Program() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora"; }

    /// Runs velmora with `args` and its own data folder; `env` adds or replaces variables (an empty
    /// value removes one). The child never sees the test's dummy SDL drivers unless a row asks.
    Outcome Run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) {
        args.insert(args.begin(), {Program().string(), "--data-dir", (dir_ / "data").string()});
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            std::string var = *e;
            bool replaced = var.starts_with("SDL_VIDEODRIVER=") || var.starts_with("SDL_AUDIODRIVER=") ||
                            var.starts_with("DISPLAY=") || var.starts_with("WAYLAND_DISPLAY=") || var.starts_with("LANG=") ||
                            var.starts_with("LC_ALL=");
            for (auto& [name, value] : env) replaced = replaced || var.starts_with(name + "=");
            if (!replaced) vars.push_back(var);
        }
        bool ownLang = false;
        for (auto& [name, value] : env) ownLang = ownLang || name == "LANG";
        if (!ownLang) vars.push_back("LANG=en_US.UTF-8");
        vars.push_back("SDL_AUDIODRIVER=dummy");
        for (auto& [name, value] : env)
            if (!value.empty()) vars.push_back(name + "=" + value);

        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);

        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome o;
        if (spawned != 0) {
            o.err = std::string("cannot start velmora: ") + std::strerror(spawned);
            return o;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = ReadAll(out);
        o.err = ReadAll(err);
        return o;
    }

    fs::path dir_;
};

TEST_F(CommandLineTest, EachFlagWithAGoodAMissingAndABadValue) {
    ASSERT_TRUE(fs::exists(Program())) << Program() << " is built with the tests";
    std::ofstream(dir_ / "a-file") << "not a folder";
    const std::string shot = (dir_ / "shot.png").string(), shots = (dir_ / "shots").string();
    const std::string underFile = (dir_ / "a-file" / "shots").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string firstError;  // held by the first error line; empty: there is none; kAny: not looked at
        std::string alsoSays = {};  // a later line of the error output, when the row names one
    };
    // The game's own start reports what of the game is not there yet; its rows check the status only.
    const std::string kAny = "*";
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"--fullscreen"}, 2, "velmora: unknown flag '--fullscreen'"},
        {{"--headless"}, 0, kAny},
        {{"--headless", "--frames", "3"}, 0, kAny},
        {{"--headless", "--frames"}, 2, "velmora: --frames needs a number of frames"},
        {{"--headless", "--frames", "-3"}, 2, "not '-3'"},
        {{"--headless", "--frames", "ten"}, 2, "not 'ten'"},
        {{"--headless", "--screenshot", shot}, 0, kAny},
        {{"--headless", "--screenshot"}, 2, "velmora: --screenshot needs a PNG path"},
        {{"--headless", "--screenshot", (dir_ / "shot.jpg").string()}, 2, "writes PNG only"},
        {{"--headless", "--frames", "4", "--screenshot-every", "0.01", shots}, 0, kAny},
        {{"--headless", "--screenshot-every", "0.5"}, 2, "a folder after the seconds"},
        {{"--headless", "--screenshot-every", "0", shots}, 2, "seconds above 0"},
        {{"--headless", "--screenshot-every", "0.5", underFile}, 1, "error: cannot write screenshots into '" + underFile},
        {{"--headless", "--data-dir"}, 2, "velmora: --data-dir needs a folder"},
        {{"--headless", "--data-dir", ""}, 2, "velmora: --data-dir needs a folder, not an empty path"},
        {{"--headless", "--data-dir", (dir_ / "a-file").string()}, 1,
         "velmora: cannot open " + (dir_ / "a-file" / "velmora.lock").string() + ": Not a directory"},
        {{"--headless", "--lang"}, 2, "velmora: --lang needs a language name"},
        {{"--headless", "--lang", "xx"}, 2, "en fr ja ko zhcn zhtw ru pt id es vi th"},
        {{"--headless", "--lang", "German"}, 2, "\"German\" is not one of the game's languages"},
        {{"--headless", "--view", "Prefabs/Demo"}, 0, ""},
        {{"--headless", "--view"}, 2, "velmora: --view needs a template or scene path"},
        {{"--headless", "--view", "Prefabs/NoSuchThing"}, 1, "error: no template 'Prefabs/NoSuchThing'"},
        {{"--headless", "--view", "Scenes/NoSuchScene"}, 1, "error: no scene 'NoSuchScene'"},
        {{"--headless", "--assets", kBroken, "--view", "Scenes/BrokenSyntax"}, 1,
         "error: scene 'BrokenSyntax': " + kBroken + "/Scenes/BrokenSyntax.json: not valid JSON"},
        {{"--headless", "--assets", kBroken, "--view", "Scenes/UsesBrokenTemplate"}, 1,
         "error: " + kBroken + "/Scenes/UsesBrokenTemplate.json: object 'Piece', field 'template'"},
        {{"--headless", "--assets", kBroken, "--view", "Prefabs/UsesBrokenInner"}, 1,
         "error: " + kBroken + "/Prefabs/UsesBrokenInner.json: object 'UsesBrokenInner/Piece'"},
        {{"--headless", "--assets", kBroken, "--view", "Prefabs/MissingSprite", "--screenshot", shot}, 1,
         "error: 'MissingSprite/Canvas/Button' (vel.Image, from " + kBroken + "/Prefabs/MissingSprite.json)"},
        {{"--headless", "--assets"}, 2, "velmora: --assets needs a folder"},
        {{"--headless", "--assets", (dir_ / "nowhere").string()}, 2, "--assets needs a folder that exists"},
        // A service template that cannot be used stops the game's start with the engine's fatal error.
        {{"--headless", "--assets", kBrokenServices + "/syntax"}, 1,
         "error: the service template Managers/GameManager cannot be used: " + kBrokenServices +
             "/syntax/Managers/GameManager.json: not valid JSON",
         "velmora: stopped: the service template Managers/GameManager cannot be used"},
        {{"--headless", "--assets", kBrokenServices + "/no_component"}, 1,
         "error: the service template Managers/BaseTracking holds no BaseTracking component",
         "velmora: stopped: the service template Managers/BaseTracking"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        if (c.firstError == kAny) {
            // status only
        } else if (c.firstError.empty()) {
            EXPECT_EQ(o.FirstError(), "") << o.err;
        } else {
            EXPECT_NE(o.FirstError().find(c.firstError), std::string::npos) << "first error: " << o.FirstError();
        }
        if (!c.alsoSays.empty()) {
            EXPECT_NE(o.err.find(c.alsoSays), std::string::npos) << o.err;
        }
    }
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_TRUE(fs::exists(fs::path(shots) / "frame_00000.png"));
    EXPECT_NE(Run({"--help"}).out.find("--lang NAME"), std::string::npos);
}

/// `text` with every run of spaces and line breaks as one space: the help's wrapping is not its wording.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool space = c == ' ' || c == '\n';
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    return out;
}

/// The game seconds the run reported at its end; -1 when it did not.
double GameSeconds(const Outcome& o) {
    const std::string mark = "velmora: ran ";
    std::size_t at = o.out.rfind(mark);
    if (at == std::string::npos) return -1;
    std::size_t comma = o.out.find(", ", at);
    return comma == std::string::npos ? -1 : std::atof(o.out.c_str() + comma + 2);
}

TEST_F(CommandLineTest, TheHelpSaysHowLongAHeadlessRunLastsAndTheRunsLastThatLong) {
    Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    const std::string said = OneLine(help.out);
    for (const char* phrase : {"--frames N stop after N frames", "headless default: 10 s of game time",
                               "with --autoplay until the bot ends the run", "with --view 30 frames",
                               "headless, the run lasts until the bot ends it",
                               "Without --view the game starts as a player meets it"})
        EXPECT_NE(said.find(phrase), std::string::npos) << phrase << "\n" << help.out;

    Outcome game = Run({"--headless"});
    EXPECT_EQ(game.status, 0) << game.err;
    EXPECT_NEAR(GameSeconds(game), 10.0, 0.05) << game.out;

    Outcome view = Run({"--headless", "--view", "Prefabs/Demo"});
    EXPECT_EQ(view.status, 0) << view.err;
    EXPECT_NE(view.out.find("velmora: ran 30 frames, 0.5 s of game time"), std::string::npos) << view.out;

    // The bot's own end is the run's end, however long the story it plays.
    Outcome bot = Run({"--headless", "--autoplay"});
    EXPECT_EQ(bot.status, 0) << bot.err;
    EXPECT_GT(GameSeconds(bot), 10.0) << bot.out;
    std::string lastBotLine;
    std::istringstream lines(bot.err);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("autoplay: ")) lastBotLine = line;
    EXPECT_NE(lastBotLine.find("the run ends after"), std::string::npos) << bot.err;
    EXPECT_NE(bot.err.find("autoplay: level 1 won"), std::string::npos) << bot.err;
}

TEST_F(CommandLineTest, TheLanguageOfTheRunShowsInALabelAndIsNotStored) {
    // The label shows the word for "Close" in the run's language: its picture differs from every other one.
    struct Case { const char* name; const char* culture; };
    const Case cases[] = {
        {"en", "en"},       {"es", "es"},       {"fr", "fr"},       {"id", "id"},       {"ja", "ja"},
        {"ko", "ko"},       {"pt", "pt"},       {"ru", "ru"},       {"th", "th"},       {"vi", "vi"},
        {"zhcn", "zh-CN"},  {"zhtw", "zh-TW"},  {"zh-CN", "zh-CN"}, {"zh_TW", "zh-TW"}, {"zh-Hant", "zh-TW"},
        {"ja_JP.UTF-8", "ja"}, {"PT_br", "pt"},
    };
    std::map<std::string, std::string> pictures;  // culture -> PNG bytes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path png = dir_ / (std::string(c.name) + ".png");
        Outcome o = Run({"--headless", "--assets", kBroken, "--lang", c.name, "--view", "Prefabs/LanguageLabel",
                         "--screenshot", png.string()});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.FirstError(), "") << o.err;
        // English is the culture before any is chosen, so choosing it says nothing.
        if (std::string(c.culture) != "en") {
            EXPECT_NE(o.err.find(std::string("language: ") + c.culture + "\n"), std::string::npos) << o.err;
        }
        std::string bytes = ReadAll(png);
        ASSERT_FALSE(bytes.empty());
        auto [it, fresh] = pictures.emplace(c.culture, bytes);
        if (!fresh) {
            EXPECT_EQ(it->second, bytes) << "a tag and a folder of one language draw alike";
        }
    }
    EXPECT_EQ(pictures.size(), 12u);
    std::set<std::string> distinct;
    for (auto& [culture, bytes] : pictures) distinct.insert(bytes);
    EXPECT_EQ(distinct.size(), 12u) << "each language draws its own word";

    // Nothing stored: the next run without --lang follows the device again.
    Outcome next = Run({"--headless", "--view", "Prefabs/Demo", "--frames", "2"}, {{"LANG", "ko_KR.UTF-8"}});
    EXPECT_NE(next.err.find("language: ko\n"), std::string::npos) << next.err;
}

TEST_F(CommandLineTest, AStaleDisplayIsAnErrorNotAnInvisibleWindow) {
    // No X server listens on this display: SDL falls back to a driver that shows nothing, or none.
    Outcome o = Run({"--frames", "5"}, {{"DISPLAY", ":97"}, {"XDG_RUNTIME_DIR", dir_.string()}});
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_TRUE(o.FirstError().starts_with("velmora: ")) << o.err;
    EXPECT_NE(o.FirstError().find("DISPLAY=:97"), std::string::npos) << o.FirstError();
    EXPECT_NE(o.FirstError().find("--headless"), std::string::npos) << o.FirstError();
}

}  // namespace
