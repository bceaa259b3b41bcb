/*
 * Reads and writes image files by way of SDL surfaces. Both directions first ask for the lazily
 * opened SDL_image functions and report through the error text if they are missing. Loading
 * converts whatever was decoded to RGBA and copies it out row by row; saving wraps the caller's
 * pixels in a surface without copying them.
 */
#include "platform/render/PngFile.h"

#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/SharedLibrary.h"

namespace vel {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// SDL_image is opened by the first PNG read or written, so that runs without one never map it
// and its JPEG, TIFF and WebP libraries.
struct ImageApi {
    decltype(&::IMG_Load) Load = nullptr;
    decltype(&::IMG_SavePNG) SavePNG = nullptr;
    std::string error;  ///< why the library cannot be used; empty when it can
};

const ImageApi& Image() {
    // A function-local static, so the library is looked up once; a failure is remembered too, and
    // later calls report the same error without trying again.
    static const ImageApi api = [] {
        ImageApi a;
        SharedLibrary library("libSDL2_image-2.0.so.0");
        library.Resolve("IMG_Load", a.Load).Resolve("IMG_SavePNG", a.SavePNG);
        // Replaces the whole table, so a library with only one of the two functions leaves no
        // usable pointer beside the error.
        if (!library.ok()) a = ImageApi{.error = library.error()};
        return a;
    }();
    return api;
}

}  // namespace

std::optional<PixelBuffer> LoadPngFile(const std::string& path, std::string& error) {
    if (!Image().error.empty()) {
        error = "cannot read image '" + path + "': the image library " + Image().error;
        return std::nullopt;
    }
    SurfacePtr loaded(Image().Load(path.c_str()));
    if (!loaded) {
        error = "cannot read image '" + path + "': " + IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means the bytes r, g, b, a in memory on either endianness, which is the layout of
    // Rgba8.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        error = "cannot convert image '" + path + "': " + SDL_GetError();
        return std::nullopt;
    }
    PixelBuffer out(rgba->w, rgba->h);
    auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied by row because SDL may pad its rows, while the buffer's are exactly width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y) std::memcpy(out.data() + y * out.pitch(), src + y * rgba->pitch, out.pitch());
    return out;
}

bool SavePngFile(const std::string& path, const PixelBuffer& pixels, std::string& error) {
    if (pixels.empty()) {
        error = "cannot write '" + path + "': the image is empty";
        return false;
    }
    if (!Image().error.empty()) {
        error = "cannot write '" + path + "': the image library " + Image().error;
        return false;
    }
    // The surface only borrows the pixels: freeing it leaves them alone, and they must outlive it.
    // The const_cast is there because SDL takes a non-const pointer.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), pixels.width(),
                                                          pixels.height(), 32, pixels.pitch(), SDL_PIXELFORMAT_RGBA32));
    if (!surface || Image().SavePNG(surface.get(), path.c_str()) != 0) {
        error = "cannot write '" + path + "': " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace vel
