// The reference scene drawn the cheapest honest way with SDL2 and SDL2_ttf alone: the floor the
// engine is measured against. Each shape is rasterised once into a texture (gradient, outline,
// edges smoothed by their distance), labels are rendered once, the frame-number label whenever it
// changes, and the fade is one blended fill. A window with SDL's software renderer (the runner
// gives the dummy video driver). Prints the same line as bench_reference_velmora.
// Usage: bench_reference_floor SHAPES LABELS FRAMES
#include <time.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "SceneRecipe.h"

namespace {

using namespace reference;

// One integer reading in nanoseconds. main passes it two clocks: the monotonic one for when the
// first frame was done, and the process CPU clock for the work spent.
long long Nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// from_chars reports overflow as an error, so a number too big for int is refused like one with no
// digits; zero passes, a negative does not.
bool ParseCount(const char* text, int& out) {
    std::string s = text;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc() && out >= 0;
}

// Signed distance in pixels from (px, py) (relative to the shape's centre, y up) to its edge;
// negative inside.
double Distance(const ShapeSpec& s, double px, double py) {
    const double k = kPixelsPerUnit;
    switch (s.kind) {
        case ShapeKind::Circle:
            return std::hypot(px, py) - s.width * k / 2;
        case ShapeKind::RoundedRect: {
            double r = s.radius * k;
            // Offsets from the inner box whose corners are the centres of the corner arcs. For a
            // 128 px wide shape with r = 12.8, the point (64, 0) gives qx = 12.8 and a negative
            // qy, so the result is 12.8 + 0 - 12.8 = 0, on the edge. The min term counts only
            // inside that inner box.
            double qx = std::abs(px) - (s.width * k / 2 - r), qy = std::abs(py) - (s.height * k / 2 - r);
            return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
        }
        case ShapeKind::Polygon: {
            double best = 1e30;
            bool inside = false;
            // j trails i by one corner and starts at the last, so the closing edge is covered too.
            for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
                double ax = s.points[j][0] * k, ay = s.points[j][1] * k, bx = s.points[i][0] * k, by = s.points[i][1] * k;
                // Even-odd test: each edge crossed by a ray towards +x flips the answer. A
                // horizontal edge fails the first condition, which keeps the division by ay - by
                // from being one by zero.
                if ((by > py) != (ay > py) && px < (ax - bx) * (py - by) / (ay - by) + bx) inside = !inside;
                double ex = ax - bx, ey = ay - by;
                // The nearest point of the edge is b + t * e; the clamp stops it at the corners,
                // so points beyond an end measure to the corner itself.
                double t = std::clamp(((px - bx) * ex + (py - by) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                best = std::min(best, std::hypot(px - bx - t * ex, py - by - t * ey));
            }
            return inside ? -best : best;
        }
    }
    return 1e30;
}

// The difference is taken as int, so b may be below a: Mix(200, 100, 0.25) is 175. t must stay
// within 0 to 1 for the result to fit a byte.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double t) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); }

// The shape at its drawn size, once: RGBA with straight alpha.
SDL_Texture* BakeShape(SDL_Renderer* renderer, const ShapeSpec& s, int& w, int& h) {
    // w and h go back to the caller in whole pixels: 1.1 units is 70.4, so 70. Distance still
    // works from the unrounded size.
    w = static_cast<int>(std::lround(s.width * kPixelsPerUnit));
    h = static_cast<int>(std::lround(s.height * kPixelsPerUnit));
    // RGBA32 means the bytes lie in the order R, G, B, A on every platform, which the writes to
    // p[0] to p[3] rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const double outline = s.outlineWidth * kPixelsPerUnit;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        double t = (y + 0.5) / h;
        Rgb fill{Mix(s.top.r, s.bottom.r, t), Mix(s.top.g, s.bottom.g, t), Mix(s.top.b, s.bottom.b, t)};
        for (int x = 0; x < w; ++x) {
            // Sampled at the pixel's centre, with y turned round because surface rows run down
            // while Distance takes y up.
            double d = Distance(s, x + 0.5 - w / 2.0, h / 2.0 - (y + 0.5));
            // A ramp one pixel wide across the edge: d = 0 gives 0.5 and alpha 128, d = -0.5 or
            // less is opaque. The next line shifts the same ramp inwards by the outline's width.
            double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            double inner = std::clamp(0.5 - (d + outline), 0.0, 1.0);  // 1 well inside the outline
            std::uint8_t* p = row + x * 4;
            p[0] = Mix(s.outline.r, fill.r, inner);
            p[1] = Mix(s.outline.g, fill.g, inner);
            p[2] = Mix(s.outline.b, fill.b, inner);
            p[3] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// A plain handle: copying it does not copy the texture, and it frees nothing itself. Floor
// destroys the ones it keeps.
struct Sprite {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

Sprite RenderText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return {};
    Sprite out{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    return out;
}

// Centred in the label's box (reference pixels, origin bottom left).
void DrawInBox(SDL_Renderer* renderer, const Sprite& sprite, const LabelSpec& l) {
    // Only the box's centre is used; text is neither scaled nor clipped to it. The first of 10
    // labels has l.y = 1180, so its centre is drawn 100 pixels from the top.
    SDL_Rect dst{static_cast<int>(std::lround(l.x - sprite.w / 2.0)),
                 static_cast<int>(std::lround(kHeight - l.y - sprite.h / 2.0)), sprite.w, sprite.h};
    SDL_RenderCopy(renderer, sprite.texture, nullptr, &dst);
}

// Owns the window, renderer, textures and fonts. Open must succeed before DrawFrame is called;
// when it fails halfway, the destructor releases what was made so far.
class Floor {
public:
    Floor(int shapes, int labels) : shapeCount_(shapes), labelCount_(labels) {}
    // Order matters: textures go before the renderer that made them, the renderer before its
    // window, and fonts before TTF_Quit.
    ~Floor() {
        for (Sprite& s : prototypes_) SDL_DestroyTexture(s.texture);
        for (Sprite& s : labelSprites_) SDL_DestroyTexture(s.texture);
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        TTF_Quit();
        SDL_Quit();
    }

    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return Fail("SDL or SDL_ttf does not start");
        window_ = SDL_CreateWindow("Reference scene floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
        if (!window_) return Fail("no window");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return Fail("no software renderer");
        // Every shape keeps its own spec, since position and swing differ even where the look
        // repeats.
        for (int i = 0; i < shapeCount_; ++i) shapes_.push_back(Shape(i));
        // 600 shapes bake only 60 textures; fewer than 60 shapes bake one each.
        for (int i = 0; i < std::min(shapeCount_, kShapePrototypes); ++i) {
            Sprite s;
            s.texture = BakeShape(renderer_, shapes_[static_cast<std::size_t>(i)], s.w, s.h);
            if (!s.texture) return Fail("a shape cannot be baked");
            prototypes_.push_back(s);
        }
        for (int i = 0; i < labelCount_; ++i) {
            labels_.push_back(Label(i, labelCount_));
            const LabelSpec& l = labels_.back();
            TTF_Font* font = Font(l.fontSize);
            if (!font) return Fail("the font " REFERENCE_FONT " cannot be opened");
            // The frame-number label gets an empty sprite so that labelSprites_ and labels_ keep
            // the same indices.
            labelSprites_.push_back(l.frameNumber ? Sprite{} : RenderText(renderer_, font, l.text));
        }
        return true;
    }

    // Paints back to front: background, shapes, labels, then the fade over everything. Frames
    // count from 1.
    void DrawFrame(int frame) {
        // The same colour as kBackground in the recipe, written out as bytes; the two must change
        // together.
        SDL_SetRenderDrawColor(renderer_, 0x1d, 0x2b, 0x4f, 255);
        SDL_RenderClear(renderer_);
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            const ShapeSpec& s = shapes_[i];
            // Shape 75 draws prototype 15. With no shapes the loop never runs, so the modulo never
            // sees a zero size.
            const Sprite& sprite = prototypes_[i % prototypes_.size()];
            double cx = kWidth / 2.0 + (s.x + SwingOffset(s, frame)) * kPixelsPerUnit;
            double cy = kHeight / 2.0 - s.y * kPixelsPerUnit;
            SDL_Rect dst{static_cast<int>(std::lround(cx - sprite.w / 2.0)), static_cast<int>(std::lround(cy - sprite.h / 2.0)),
                         sprite.w, sprite.h};
            SDL_RenderCopy(renderer_, sprite.texture, nullptr, &dst);
        }
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const LabelSpec& l = labels_[i];
            if (!l.frameNumber) {
                DrawInBox(renderer_, labelSprites_[i], l);
                continue;
            }
            // The text differs every frame, so this texture is made and destroyed within the
            // frame.
            Sprite changing = RenderText(renderer_, Font(l.fontSize), FrameText(frame));
            DrawInBox(renderer_, changing, l);
            SDL_DestroyTexture(changing.texture);
        }
        // Frame 75 gives alpha 128, frame 150 full black, and frame 300 is clear again, where the
        // fill is skipped.
        if (auto alpha = static_cast<std::uint8_t>(std::lround(FadeAlpha(frame) * 255)); alpha > 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, alpha);
            SDL_RenderFillRect(renderer_, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }

private:
    // Returns false so that Open can report and leave in one statement. SDL_ttf sets its errors
    // through SDL, so SDL_GetError covers both.
    bool Fail(const char* what) {
        std::fprintf(stderr, "bench_reference_floor: %s: %s\n", what, SDL_GetError());
        return false;
    }

    // Opens each size once and keeps it in fonts_, which lets DrawFrame ask for the font every
    // frame without reading the file again.
    TTF_Font* Font(int size) {
        auto it = fonts_.find(size);
        if (it == fonts_.end()) it = fonts_.emplace(size, TTF_OpenFont(REFERENCE_FONT, size)).first;
        return it->second;
    }

    int shapeCount_, labelCount_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<ShapeSpec> shapes_;
    std::vector<Sprite> prototypes_;
    std::vector<LabelSpec> labels_;
    std::vector<Sprite> labelSprites_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace

// Exits with 2 on bad arguments, 1 when the scene cannot be set up and 0 after all frames are
// drawn.
int main(int argc, char** argv) {
    int shapes = 0, labels = 0, frames = 0;
    if (argc != 4 || !ParseCount(argv[1], shapes) || !ParseCount(argv[2], labels) || !ParseCount(argv[3], frames) || frames < 1) {
        std::fprintf(stderr, "usage: %s SHAPES LABELS FRAMES (FRAMES at least 1)\n", argv[0]);
        return 2;
    }
    Floor floor(shapes, labels);
    if (!floor.Open()) return 1;
    long long firstFrame = 0, cpuFirst = 0;
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        // Events are drained and ignored, so the run lasts exactly the frames asked for.
        while (SDL_PollEvent(&event)) {
        }
        floor.DrawFrame(i + 1);
        // Read after the first frame is presented, so start-up and baking stay out of cpu_end_ns -
        // cpu_first_ns. That difference covers the remaining frames - 1 frames.
        if (i == 0) {
            firstFrame = Nanoseconds(CLOCK_MONOTONIC);
            cpuFirst = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        }
    }
    long long cpuEnd = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    std::printf("reference_scene: first_frame_ns=%lld cpu_first_ns=%lld cpu_end_ns=%lld frames=%d\n", firstFrame, cpuFirst,
                cpuEnd, frames);
    return 0;
}
