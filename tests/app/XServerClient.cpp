/*
 * Drives an X server through functions looked up in libX11 and libXtst at run time. The
 * constructor fills one table of function pointers, then opens the connection that the other
 * methods use. That connection is kept as an untyped pointer and cast back to Display* in each
 * method. If loading or connecting fails, the pointer stays null and the error text says why; the
 * methods do not test for null, so callers check ready() first.
 */
#include "XServerClient.h"

#include <dlfcn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vel::test {

// Only the Xlib header is installed, not XTest's: its two calls are declared as documented.
using FakeKeyFn = int (*)(Display*, unsigned int keycode, Bool isPress, unsigned long delay);
using FakeMotionFn = int (*)(Display*, int screen, int x, int y, unsigned long delay);

// Taking each type with decltype(&XOpenDisplay) and the like names the Xlib function without using
// it, so the linker needs no libX11.
struct XServerClient::Api {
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
    decltype(&XGetImage) getImage = nullptr;
    FakeKeyFn fakeKey = nullptr;
    FakeMotionFn fakeMotion = nullptr;

    // libXtst is built on libX11, so it is closed first. A handle is null when its library did not
    // open.
    ~Api() {
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
    template <class F> bool Find(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(library, name));
        return out != nullptr;
    }
    bool Load(std::string& error) {
        // RTLD_NOW resolves the library's symbols here, so a library that cannot work fails at
        // opening and not in the middle of a test.
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11 || !xtst) {
            error = std::string("cannot open libX11 and libXtst: ") + dlerror();
            return false;
        }
        // The chain stops at the first name not found, which leaves the later pointers null.
        bool all = Find(x11, "XOpenDisplay", openDisplay) && Find(x11, "XCloseDisplay", closeDisplay) &&
                   Find(x11, "XKeysymToKeycode", keysymToKeycode) && Find(x11, "XSync", sync) &&
                   Find(x11, "XDefaultRootWindow", defaultRoot) && Find(x11, "XQueryTree", queryTree) &&
                   Find(x11, "XGetWindowAttributes", windowAttributes) && Find(x11, "XFree", free) && Find(x11, "XGetImage", getImage) &&
                   Find(xtst, "XTestFakeKeyEvent", fakeKey) && Find(xtst, "XTestFakeMotionEvent", fakeMotion);
        if (!all) error = "libX11 or libXtst lacks a call the test needs";
        return all;
    }
};

XServerClient::XServerClient(const std::string& display) : api_(std::make_unique<Api>()) {
    // On failure display_ stays null, and the table's destructor still closes whichever library
    // did open.
    if (!api_->Load(error_)) return;
    display_ = api_->openDisplay(display.c_str());
    if (!display_) error_ = "cannot connect to the X server " + display;
}

XServerClient::~XServerClient() {
    // This body runs before api_ is destroyed, so the library is still loaded when its function is
    // called.
    if (display_) api_->closeDisplay(static_cast<Display*>(display_));
}

void XServerClient::MovePointer(int x, int y) {
    auto* d = static_cast<Display*>(display_);
    api_->fakeMotion(d, 0, x, y, 0);
    // Requests wait in a client-side buffer. XSync sends them and returns once the server has
    // processed them; False keeps queued events.
    api_->sync(d, False);
}

void XServerClient::Chord(const std::vector<unsigned long>& keysyms) {
    auto* d = static_cast<Display*>(display_);
    // A keycode names a key and not its shift level, so a capital letter needs Shift listed before
    // it. For Control then F11, F11 is released first.
    for (unsigned long k : keysyms) api_->fakeKey(d, api_->keysymToKeycode(d, k), True, 0);
    for (auto k = keysyms.rbegin(); k != keysyms.rend(); ++k) api_->fakeKey(d, api_->keysymToKeycode(d, *k), False, 0);
    api_->sync(d, False);
}

std::vector<XServerClient::Size> XServerClient::TopLevelSizes() {
    auto* d = static_cast<Display*>(display_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Size> sizes;
    if (!api_->queryTree(d, api_->defaultRoot(d), &root, &parent, &children, &count)) return sizes;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        // IsViewable means that the window and its ancestors are mapped, so a window created but
        // never shown is left out.
        if (api_->windowAttributes(d, children[i], &a) && a.map_state == IsViewable) sizes.push_back({a.width, a.height});
    }
    // Xlib allocates the list and the caller frees it; it is null when the root has no children.
    if (children) api_->free(children);
    return sizes;
}

PixelBuffer XServerClient::Capture() {
    auto* d = static_cast<Display*>(display_);
    XWindowAttributes root{};
    if (!api_->windowAttributes(d, api_->defaultRoot(d), &root)) return {};
    XImage* image = api_->getImage(d, api_->defaultRoot(d), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
    if (!image) return {};
    PixelBuffer out;
    // A 24-bit true-colour screen, as the virtual display is made; anything else is not read.
    if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff) {
        out = PixelBuffer(root.width, root.height);
        for (int y = 0; y < root.height; ++y)
            for (int x = 0; x < root.width; ++x) {
                // The image brings its own accessors, so they need no lookup, and get_pixel takes
                // care of the byte order.
                unsigned long p = image->f.get_pixel(image, x, y);
                // A pixel of 0x123456 gives red 0x12, green 0x34 and blue 0x56, as each cast keeps
                // the low eight bits.
                out.set(x, y, {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), 0xff});
            }
    }
    // Frees the pixels with the image, also when the format was refused and the result is empty.
    image->f.destroy_image(image);
    return out;
}

}  // namespace vel::test
