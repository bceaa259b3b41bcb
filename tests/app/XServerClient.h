#pragma once
// A test's own client of an X server: key presses and pointer moves as if from the server's own
// keyboard and mouse (the XTest extension), the sizes of its top-level windows and a picture of
// the whole screen. libX11 and libXtst are opened at run time, so a machine without them skips
// the tests that need them.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/PixelBuffer.h"

namespace vel::test {

class XServerClient {
public:
    /// Connects to `display` (":93"); `ready()` is false, with `error()` saying why, when it cannot.
    explicit XServerClient(const std::string& display);
    ~XServerClient();
    XServerClient(const XServerClient&) = delete;
    XServerClient& operator=(const XServerClient&) = delete;

    bool ready() const { return display_ != nullptr; }
    const std::string& error() const { return error_; }

    /// Moves the pointer to a point of the screen: with no window manager the window under it
    /// has the keyboard.
    void MovePointer(int x, int y);
    /// Presses the keys (X key symbols, e.g. 0xffc8 for F11) in order, then releases them in
    /// reverse order, as fingers on a keyboard do.
    void Chord(const std::vector<unsigned long>& keysyms);

    struct Size {
        int w = 0, h = 0;
    };
    /// The sizes of the root window's mapped children.
    std::vector<Size> TopLevelSizes();
    /// What the whole screen shows now; empty when the server would not give it.
    PixelBuffer Capture();

private:
    struct Api;
    std::unique_ptr<Api> api_;
    void* display_ = nullptr;
    std::string error_;
};

}  // namespace vel::test
