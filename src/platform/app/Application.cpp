/*
 * Answers questions about the running application and opens web addresses for the current engine.
 * The frame-rate target, the URL opener and the accepted addresses live in an ApplicationState
 * reached through State(), while the identifier and the language override are kept in Settings.
 * OpenURL asks UrlRefusal first, records an accepted address, and then passes it to the
 * replacement opener or, in a windowed engine without one, to xdg-open.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/http/WebAddress.h"

extern char** environ;

namespace vel {
namespace {
struct ApplicationState {
    int targetFrameRate = -1;
    // Kept apart from `opener` because an empty function may be set on purpose: addresses are then
    // recorded and nothing is opened.
    bool openerSet = false;
    Application::UrlOpener opener;
    std::vector<std::string> opened;
};

ApplicationState& State() { return Engine::Current().Static<ApplicationState>(); }

/// Runs `xdg-open address` with an argument vector and reaps it on a thread of its own.
void SpawnBrowser(const std::string& address) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty standard input, so it cannot read from the terminal the game was
    // started in.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the copies of both strings.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message below uses `error` and not
    // errno.
    int error = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Errorf("cannot open {}: xdg-open could not be started ({})", address, std::strerror(error));
        return;
    }
    // Without waitpid the ended child would stay a zombie. The pid is captured by value because
    // the detached thread outlives this call.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

// RFC 3986 characters that an address may hold, without those a shell or a desktop launcher
// treats specially (quotes, $, `, ;, |, parentheses, !, *, backslash, spaces).
bool AllowedInAddress(unsigned char c) {
    if (std::isalnum(c)) return true;
    // strchr also matches the terminating null of its list, so a null byte has to be excluded by
    // hand.
    return std::strchr("-._~:/?#[]@&+,=%", c) != nullptr && c != '\0';
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::set_targetFrameRate(int framesPerSecond) {
    // Zero and all negative values become -1, so readers have a single "no target" value to test:
    // 0 gives -1, 30 stays 30.
    State().targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string_view Application::platformName() {
    switch (platform()) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

std::string Application::identifier() { return Settings::Current().GetString("packageIdentifier"); }

DeviceLocale Application::deviceLocale() { return DeviceLocale::FromEnvironment(Settings::ProcessEnvironment); }

std::string Application::languageOverride() { return Settings::Current().GetString("languageOverride"); }

void Application::SetLanguageOverride(const std::string& name) { Settings::Current().Set("languageOverride", name); }

// The checks run in order and the first that fails gives the reason; the address is parsed only
// after its length and characters have passed.
std::string Application::UrlRefusal(std::string_view address) {
    if (address.size() > 2048) return "the address is longer than 2048 characters";
    for (std::size_t i = 0; i < address.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (!AllowedInAddress(c)) return "the address holds a character that is not allowed in it";
        // The bound is tested first, so nothing past the end is read. In "a%2" the % is at 1 and 1
        // + 2 reaches the size 3, so it is refused; "%2F" passes.
        if (c == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
            return "a % in the address is not followed by two hexadecimal digits";
    }
    auto parsed = WebAddress::Parse(address);
    if (!parsed) return "not an absolute web address";
    if (parsed->scheme != "https") return "only https addresses are opened";
    return {};
}

bool Application::OpenURL(const std::string& address) {
    if (std::string refusal = UrlRefusal(address); !refusal.empty()) {
        Log::Errorf("OpenURL refused \"{}\": {}", PrintableAddress(address), refusal);
        return false;
    }
    Engine& engine = Engine::Current();
    ApplicationState& state = engine.Static<ApplicationState>();
    // Recorded before it is handed on, so the list also holds addresses whose opener or browser
    // then failed. In the same way, true means accepted, not that a page was shown.
    state.opened.push_back(address);
    if (state.openerSet) {
        if (state.opener) Engine::Guard("the URL opener", [&] { state.opener(address); });
    } else if (!engine.options().headless) {
        SpawnBrowser(address);
    }
    return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
    ApplicationState& state = State();
    state.openerSet = true;
    state.opener = std::move(opener);
}

std::vector<std::string> Application::openedUrls() { return State().opened; }

void Application::Quit() { Engine::Current().RequestQuit(); }

}  // namespace vel
