/*
 * Opens a window, picks an accelerated or software renderer for it and passes that to the shared
 * drawing code. Construction goes from SDL video to window to renderer to Attach, and the
 * destructor undoes it in reverse. The choice also fixes who does the scaling: SDL through a
 * logical size, or the view, which is worked out again at the start of each frame.
 */
#include "platform/render/SdlWindowDevice.h"

#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/core/Log.h"

namespace vel {
namespace {

// SDL's GL renderers leave their context current; other back ends have no GL name to give.
std::string GlRendererName() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

}  // namespace

// A constructor that throws does not get its destructor run, so each failure below undoes the
// earlier steps by hand.
SdlWindowDevice::SdlWindowDevice(const WindowDesc& desc) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("window: cannot start SDL video: ") + SDL_GetError());
    window_ = SDL_CreateWindow(desc.title.c_str(), desc.x.value_or(SDL_WINDOWPOS_CENTERED),
                               desc.y.value_or(SDL_WINDOWPOS_CENTERED), desc.width, desc.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied before the clean-up, whose SDL calls could replace the message.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("window: cannot open a window: " + error);
    }
    MakeRenderer(desc.renderer);
    if (!renderer_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("window: cannot make a renderer: " + error);
    }
    if (accelerated_) {
        // SDL reads this hint when a texture is created, so it is set before Attach makes the
        // first one.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_RenderSetLogicalSize(renderer_, RenderView::kReferenceWidth, RenderView::kReferenceHeight);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Attach(renderer_);
    Log::Infof("window: {} renderer{} ({}), masks cut on the {}", info.name ? info.name : "?",
               accelerated_ ? " with logical size" : " at window size", rendererReason_,
               MasksOnRenderer() ? "renderer" : "CPU");
    RefreshView();
}

// Tries the accelerated renderer first unless software was asked for, and falls back to software
// if it fails or is rejected.
void SdlWindowDevice::MakeRenderer(RendererChoice choice) {
    if (choice != RendererChoice::Software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) rendererReason_ = fmt::format("no accelerated renderer: {}", SDL_GetError());
    }
    if (renderer_) {
        RendererDecision decision = DecideRenderer(choice, GlRendererName());
        rendererReason_ = std::move(decision.reason);
        if (!decision.keepAccelerated) {
            // SDL allows one renderer per window, so this one must go before the software one is
            // created.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    } else if (choice == RendererChoice::Software) {
        rendererReason_ = "asked for";
    }
    // Recorded before the fallback, so a software renderer does not count as accelerated.
    accelerated_ = renderer_ != nullptr;
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
}

SdlWindowDevice::~SdlWindowDevice() {
    Detach();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowDevice::RefreshView() {
    if (accelerated_) {
        view_ = {};  // SDL letter-boxes the logical size itself
        return;
    }
    int w = 0, h = 0;
    // Asks for the output in pixels, which on a high-DPI display can exceed the window's size.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    view_ = RenderView::Letterboxed(w, h);
}

void SdlWindowDevice::DoBeginFrame(Color clear) {
    // The base class reads View(), so a resize must be taken in first.
    RefreshView();
    SdlRenderDevice::DoBeginFrame(clear);
}

}  // namespace vel
