/*
 * Turns SDL events into engine input, focus and pause notifications, and chooses the window's
 * geometry. PumpEvents drains SDL's queue: pointer positions go through QueuePointer, key presses
 * through HandleWindowKey and then KeyFromSdl, and window events through HandleWindowEvent, which
 * ends in UpdatePause. FitPortrait serves both the size proposed by DescForDisplay and the later
 * correction for the window's frame. Closing just raises closed_, which the owner has to poll.
 */
#include "platform/app/Window.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SdlWindowDevice.h"

namespace vel {

// ToReference keeps y growing downwards, so y is mirrored about the reference height: 0 becomes
// 1280 and 1280 becomes 0.
Vector2 OutputToScreen(const RenderView& view, Vector2 output) {
    Vector2 reference = view.ToReference(output);
    return {reference.x, static_cast<float>(RenderView::kReferenceHeight) - reference.y};
}

KeyCode KeyFromSdl(std::int32_t key) {
    // SDL's letter and digit keycodes are consecutive, so SDLK_c becomes KeyCode::A + 2. This
    // relies on KeyCode keeping its letters and digits in the same unbroken order.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        default: return KeyCode::None;
    }
}

ScreenRect FitPortrait(ScreenRect usable) {
    const int refW = RenderView::kReferenceWidth, refH = RenderView::kReferenceHeight;
    // Whole pixels, never above the area: the width that the height allows, or the height the width allows.
    int h = usable.h;
    // The product is formed in 64 bits and the division rounds down. An area of 1920x1040 gives
    // 1040 * 720 / 1280 = 585 wide, which fits; an area of 500x1040 is too narrow for 585, so the
    // width becomes 500 and the height 888.
    int w = static_cast<int>(static_cast<long long>(h) * refW / refH);
    if (w > usable.w) {
        w = usable.w;
        h = static_cast<int>(static_cast<long long>(w) * refH / refW);
    }
    // An empty area, or one made negative by subtracting the frame's borders, still yields a size
    // of at least 1x1.
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

WindowDesc Window::DescForDisplay() {
    WindowDesc desc;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return desc;  // the device says why
    SDL_Rect usable{};
    // If the bounds cannot be read or are empty, the description keeps its default size and
    // position.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        ScreenRect fit = FitPortrait({usable.x, usable.y, usable.w, usable.h});
        desc.width = fit.w;
        desc.height = fit.h;
        desc.x = fit.x;
        desc.y = fit.y;
    }
    // SDL counts initialisations of a subsystem, so this undoes just the one above and leaves
    // video running if it was already in use.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return desc;
}

Window::Window(Engine& engine, SdlWindowDevice& device) : engine_(engine), device_(device) {
    // SDL sends SDL_TEXTINPUT while text input is active; PumpEvents depends on it for Text
    // events.
    SDL_StartTextInput();
    // Comes before the position and size are read, so that the log line shows the corrected
    // geometry.
    FitFrameToDisplay();
    SDL_Window* window = device_.window();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    SDL_Rect usable{};
    // The display index is negative on failure; max then falls back to display 0.
    SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable);
    Log::Infof("window: {}x{} at {},{} in the display's usable area {}x{} at {},{}", w, h, x, y, usable.w, usable.h,
               usable.x, usable.y);
}

void Window::FitFrameToDisplay() {
    SDL_Window* window = device_.window();
    int top = 0, left = 0, bottom = 0, right = 0;
    // With no border sizes, or all of them zero, there is no frame to allow for and the window
    // keeps its geometry.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) return;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable) != 0) return;
    // The window's size excludes its frame, so the borders are taken off the area first. With a 30
    // pixel title bar and no other borders, a 1920x1040 area at 0,0 leaves 1010 rows, and the
    // window becomes 568x1010 with its top at 30.
    ScreenRect fit = FitPortrait({usable.x + left, usable.y + top, usable.w - left - right, usable.h - top - bottom});
    SDL_SetWindowSize(window, fit.w, fit.h);
    SDL_SetWindowPosition(window, fit.x, fit.y);
}

bool Window::HandleWindowKey(std::int32_t key, std::uint16_t modifiers) {
    if (key == SDLK_F11) {
        SDL_Window* window = device_.window();
        // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so the test holds
        // in either fullscreen mode.
        bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warningf("window: cannot {} fullscreen: {}", full ? "leave" : "enter", SDL_GetError());
        else
            Log::Infof("window: {}", full ? "windowed" : "fullscreen");
        // The key counts as handled even when the switch failed, so the press is not queued for
        // the engine.
        return true;
    }
    if (key == SDLK_q && (modifiers & KMOD_CTRL) != 0) {
        closed_ = true;
        return true;
    }
    return false;
}

void Window::QueuePointer(InputEvent::Type type, Vector2 output) {
    engine_.input().Queue({type, OutputToScreen(device_.View(), output), KeyCode::None, {}});
}

void Window::PumpEvents(int waitMs) {
    SDL_Event e;
    // The wait applies to the first event alone; the loop then polls, so it ends once the queue is
    // empty.
    bool have = waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0;
    for (; have; have = SDL_PollEvent(&e) != 0) {
        // With a logical size SDL already gives mouse positions in the logical (reference) space,
        // where the device's view is the identity; without one they are window pixels.
        const RenderView view = device_.View();
        switch (e.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window.event); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also makes mouse events out of touches. They are dropped here and under
                // SDL_MOUSEMOTION, because the finger events below already queue them and a touch
                // would otherwise count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                pointerDown_ = down;
                QueuePointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                             {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                QueuePointer(InputEvent::Type::PointerMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; others are ignored.
                if (e.type == SDL_FINGERDOWN && !finger_) finger_ = e.tfinger.fingerId;
                // If finger 7 goes down and then finger 9, the events of 9 stop here. They still
                // do after 7 lifts, since a finger is adopted on its SDL_FINGERDOWN alone.
                if (!finger_ || *finger_ != e.tfinger.fingerId) break;
                // SDL reports finger positions as fractions from 0 to 1, unlike mouse positions:
                // 0.5 on an output 720 wide is pixel 360.
                Vector2 output{e.tfinger.x * static_cast<float>(view.outputWidth),
                               e.tfinger.y * static_cast<float>(view.outputHeight)};
                auto type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                            : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                     : InputEvent::Type::PointerMove;
                // Releases the pointer for the next finger; it must follow the id check above,
                // which needs the old value.
                if (e.type == SDL_FINGERUP) finger_.reset();
                QueuePointer(type, output);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key queues a single KeyDown. Repeated typing still arrives, through
                // SDL_TEXTINPUT.
                if (e.key.repeat) break;
                // Tested on the press alone, or releasing F11 would switch fullscreen straight
                // back.
                if (e.type == SDL_KEYDOWN && HandleWindowKey(e.key.keysym.sym, e.key.keysym.mod)) break;
                KeyCode key = KeyFromSdl(e.key.keysym.sym);
                if (key == KeyCode::None) break;
                engine_.input().Queue({e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, {}, key, {}});
                break;
            }
            case SDL_TEXTINPUT: engine_.input().Queue({InputEvent::Type::Text, {}, KeyCode::None, e.text.text}); break;
            default: break;
        }
    }
}

void Window::HandleWindowEvent(std::uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Components hear of focus when it changes, not when SDL repeats the event.
            if (!focused_) {
                focused_ = true;
                engine_.NotifyFocus(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focused_) {
                focused_ = false;
                engine_.NotifyFocus(false);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
        // Events that touch none of the flags skip UpdatePause.
        default: return;
    }
    // Runs after the flags are updated, as paused() reads them. On losing focus the engine
    // therefore hears NotifyFocus(false) before NotifyPause(true).
    UpdatePause();
}

void Window::UpdatePause() {
    // Minimising can bring both a minimise and a focus event; comparing with the last notified
    // state turns them into one pause. Resuming needs the window to be both restored and focused.
    if (paused() == notifiedPause_) return;
    notifiedPause_ = paused();
    Log::Infof("window: {}", notifiedPause_ ? "paused" : "resumed");
    engine_.NotifyPause(notifiedPause_);
}

}  // namespace vel
