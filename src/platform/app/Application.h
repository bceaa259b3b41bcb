#pragma once
// Application services of the current engine: frame-rate target, platform, package identifier,
// device language, opening web addresses, quitting. Pause, focus and quit reach components
// through Engine::NotifyPause / NotifyFocus / NotifyQuit.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/DeviceLocale.h"

namespace vel {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    /// Frames per second the window loop aims at; -1 (the default) leaves it to the display.
    static int targetFrameRate();
    static void set_targetFrameRate(int framesPerSecond);

    static RuntimePlatform platform();
    static std::string_view platformName();
    /// The "packageIdentifier" setting.
    static std::string identifier();
    static bool isEditor() { return false; }

    /// The device's language, from the locale environment: the only place that reads it.
    static DeviceLocale deviceLocale();
    /// The interface language this run asks for (--lang, the "languageOverride" setting); empty
    /// leaves it to the player's choice and the device. It is never stored.
    static std::string languageOverride();
    static void SetLanguageOverride(const std::string& name);

    /// Opens an https address in the user's browser (xdg-open, no shell). Anything else, or an
    /// address with characters a shell or a launcher could misread, is refused with an error line.
    /// Returns whether the address was handed on.
    static bool OpenURL(const std::string& address);
    /// Why OpenURL would refuse `address`, or empty when it would open it.
    static std::string UrlRefusal(std::string_view address);
    using UrlOpener = std::function<void(const std::string& address)>;
    /// Replaces how this engine opens accepted addresses. By default a headless engine only
    /// records them, a windowed one runs xdg-open.
    static void SetUrlOpener(UrlOpener opener);
    /// Every address this engine accepted, in order.
    static std::vector<std::string> openedUrls();

    /// Asks the frame loop to end after this frame.
    static void Quit();
};

}  // namespace vel
