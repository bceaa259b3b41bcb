/*
 * Makes an ARGB8888 surface of the given size and a software renderer that draws into it, then
 * hands the renderer to the base class with Attach.
 */
#include "platform/render/SoftwareDevice.h"

#include <stdexcept>
#include <string>

#include <SDL.h>

namespace vel {

SoftwareDevice::SoftwareDevice(int width, int height) : view_(RenderView::Letterboxed(width, height)) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("SoftwareDevice: bad size " + std::to_string(width) + "x" + std::to_string(height));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("SoftwareDevice: cannot make a surface: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface has to be freed
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("SoftwareDevice: cannot make a renderer: ") + SDL_GetError());
    }
    Attach(renderer_);
}

SoftwareDevice::~SoftwareDevice() {
    Detach();
    SDL_DestroyRenderer(renderer_);
    // The surface goes last because the renderer draws into it.
    SDL_FreeSurface(surface_);
}

}  // namespace vel
