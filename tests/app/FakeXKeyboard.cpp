/*
 * Loads the Xlib and XTest calls it needs by name at run time, then uses them to inject input and
 * read window sizes. The constructor fills the call table first and opens the display second, and
 * a failure in either step leaves the display null and a message in the error string. The other
 * methods use the display and the table without checking them, so callers must see ready() return
 * true first.
 */
#include "FakeXKeyboard.h"

#include <dlfcn.h>

#include <X11/Xlib.h>

namespace vel::test {

// Only the Xlib header is installed, not XTest's: its two calls are declared as documented.
using FakeKeyFn = int (*)(Display*, unsigned int keycode, Bool isPress, unsigned long delay);
using FakeMotionFn = int (*)(Display*, int screen, int x, int y, unsigned long delay);

struct FakeXKeyboard::Api {
    void* x11 = nullptr;
    void* xtst = nullptr;
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XKeysymToKeycode) keysymToKeycode = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XDefaultRootWindow) defaultRoot = nullptr;
    decltype(&XQueryTree) queryTree = nullptr;
    decltype(&XGetWindowAttributes) windowAttributes = nullptr;
    decltype(&XFree) free = nullptr;
    FakeKeyFn fakeKey = nullptr;
    FakeMotionFn fakeMotion = nullptr;

    // Runs after the destructor body of FakeXKeyboard, so the connection is closed while the
    // library's code is still mapped.
    ~Api() {
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
    // A missing symbol leaves `out` null and returns false, which stops the && chain in Load at
    // the first gap.
    template <class F> bool Find(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(library, name));
        return out != nullptr;
    }
    bool Load(std::string& error) {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11 || !xtst) {
            error = std::string("cannot open libX11 and libXtst: ") + dlerror();
            return false;
        }
        bool all = Find(x11, "XOpenDisplay", openDisplay) && Find(x11, "XCloseDisplay", closeDisplay) &&
                   Find(x11, "XKeysymToKeycode", keysymToKeycode) && Find(x11, "XSync", sync) &&
                   Find(x11, "XDefaultRootWindow", defaultRoot) && Find(x11, "XQueryTree", queryTree) &&
                   Find(x11, "XGetWindowAttributes", windowAttributes) && Find(x11, "XFree", free) &&
                   Find(xtst, "XTestFakeKeyEvent", fakeKey) && Find(xtst, "XTestFakeMotionEvent", fakeMotion);
        if (!all) error = "libX11 or libXtst lacks a call the test needs";
        return all;
    }
};

FakeXKeyboard::FakeXKeyboard(const std::string& display) : api_(std::make_unique<Api>()) {
    if (!api_->Load(error_)) return;
    display_ = api_->openDisplay(display.c_str());
    if (!display_) error_ = "cannot connect to the X server " + display;
}

FakeXKeyboard::~FakeXKeyboard() {
    if (display_) api_->closeDisplay(static_cast<Display*>(display_));
}

void FakeXKeyboard::MovePointer(int x, int y) {
    auto* d = static_cast<Display*>(display_);
    api_->fakeMotion(d, 0, x, y, 0);
    // Xlib buffers requests. The sync sends them and waits until the server has handled them, and
    // False keeps queued events.
    api_->sync(d, False);
}

void FakeXKeyboard::Chord(const std::vector<unsigned long>& keysyms) {
    auto* d = static_cast<Display*>(display_);
    for (unsigned long k : keysyms) api_->fakeKey(d, api_->keysymToKeycode(d, k), True, 0);
    // For {Control, F11} the order is Control down, F11 down, F11 up, Control up, so the modifier
    // is held for the whole press of F11.
    for (auto k = keysyms.rbegin(); k != keysyms.rend(); ++k) api_->fakeKey(d, api_->keysymToKeycode(d, *k), False, 0);
    api_->sync(d, False);
}

std::vector<FakeXKeyboard::Size> FakeXKeyboard::TopLevelSizes() {
    auto* d = static_cast<Display*>(display_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Size> sizes;
    if (!api_->queryTree(d, api_->defaultRoot(d), &root, &parent, &children, &count)) return sizes;
    for (unsigned int i = 0; i < count; ++i) {
        // Unmapped children are skipped, since only viewable windows count.
        XWindowAttributes a{};
        if (api_->windowAttributes(d, children[i], &a) && a.map_state == IsViewable) sizes.push_back({a.width, a.height});
    }
    // Xlib allocates the child list and the caller must free it; it is null when the root has no
    // children.
    if (children) api_->free(children);
    return sizes;
}

}  // namespace vel::test
