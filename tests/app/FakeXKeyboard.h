#pragma once
// Key presses and pointer moves sent to an X server as if from its own keyboard and mouse (the
// XTest extension), and the sizes of the server's top-level windows. libX11 and libXtst are
// opened at run time, so a machine without them skips the tests that need them.
#include <memory>
#include <string>
#include <vector>

namespace vel::test {

class FakeXKeyboard {
public:
    /// Connects to `display` (":93"); `ready()` is false, with `error()` saying why, when it cannot.
    explicit FakeXKeyboard(const std::string& display);
    ~FakeXKeyboard();
    FakeXKeyboard(const FakeXKeyboard&) = delete;
    FakeXKeyboard& operator=(const FakeXKeyboard&) = delete;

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

private:
    struct Api;
    std::unique_ptr<Api> api_;
    void* display_ = nullptr;
    std::string error_;
};

}  // namespace vel::test
