// Writes the reference scene's Velmora templates from SceneRecipe.h, one per variant, into the
// folder given; with --check, says which of the templates there differ from what it would write.
// The checked-in copies live in bench/reference_scene/assets/Prefabs, and a test keeps them equal.
// Usage: bench_reference_templates [--check] DIR
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "SceneRecipe.h"

namespace {

using namespace reference;

// The buffer fits exactly the hash, six digits and the terminator, so each channel has to stay
// within 0 to 255. For example 255, 128, 0 gives "#ff8000".
std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Six significant digits without trailing zeros: 2.0 becomes "2" and 0.1 + 0.2 becomes "0.3".
// --check compares bytes, so another format here makes checked-in copies differ even when the
// recipe has not changed.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// The last name in the chain is the fallback, so a new ShapeKind needs its own branch here. A
// circle gets neither radius nor points.
std::string ShapeJson(const ShapeSpec& s) {
    std::ostringstream out;
    const char* kind = s.kind == ShapeKind::RoundedRect ? "roundedRect" : s.kind == ShapeKind::Circle ? "circle" : "polygon";
    out << "{\"shape\": \"" << kind << "\", \"size\": [" << Num(s.width) << ", " << Num(s.height) << "]";
    if (s.kind == ShapeKind::RoundedRect) out << ", \"radius\": " << Num(s.radius);
    if (s.kind == ShapeKind::Polygon) {
        out << ", \"points\": [";
        // The separator goes before each point but the first, so 0,1 and 1,0 come out as [[0, 1],
        // [1, 0]] and an empty list as [].
        for (std::size_t k = 0; k < s.points.size(); ++k)
            out << (k ? ", " : "") << "[" << Num(s.points[k][0]) << ", " << Num(s.points[k][1]) << "]";
        out << "]";
    }
    out << ", \"gradient\": [\"" << Hex(s.top) << "\", \"" << Hex(s.bottom) << "\"], \"outline\": {\"color\": \""
        << Hex(s.outline) << "\", \"width\": " << Num(s.outlineWidth) << "}}";
    return out.str();
}

// Returns the object without a trailing comma or newline; TemplateJson adds them.
std::string ShapeObject(int i) {
    ShapeSpec s = Shape(i);
    std::ostringstream out;
    // The index also serves as sorting order, so no two shapes share one. The tween ends at x +
    // swing, and the cast keeps the fraction of its seconds: 90 frames at a rate of 60 would give
    // 1.5, not 1.
    out << "  {\"name\": \"Shape" << i << "\", \"position\": [" << Num(s.x) << ", " << Num(s.y) << ", 0],\n"
        << "   \"components\": [\n"
        << "     {\"type\": \"vel.SpriteRenderer\", \"fields\": {\"shape\": " << ShapeJson(s) << ", \"sortingOrder\": " << i
        << "}},\n"
        << "     {\"type\": \"vel.TweenPlayer\", \"fields\": {\"kind\": \"MoveX\", \"to\": [" << Num(s.x + s.swing)
        << ", 0, 0], \"duration\": " << Num(static_cast<double>(s.swingFrames) / kFrameRate)
        << ", \"ease\": \"Linear\", \"loops\": -1, \"yoyo\": true}}]}";
    return out.str();
}

std::string LabelObject(int i, int count) {
    LabelSpec l = Label(i, count);
    std::ostringstream out;
    // The text goes in unescaped, so a label's text must hold no quote, backslash or control
    // character.
    out << "    {\"name\": \"Label" << i << "\",\n"
        << "     \"components\": [\n"
        << "       {\"type\": \"vel.UiRect\", \"fields\": {\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"anchoredPosition\": ["
        << Num(l.x) << ", " << Num(l.y) << "], \"sizeDelta\": [" << Num(l.width) << ", " << Num(l.height) << "]}},\n"
        << "       {\"type\": \"vel.Label\", \"fields\": {\"text\": \"" << (l.frameNumber ? FrameText(0) : l.text)
        << "\", \"language\": \"en\", \"fontSize\": " << l.fontSize
        << ", \"color\": \"#ffffff\", \"alignment\": \"MiddleCenter\", \"wrap\": false, \"raycastTarget\": false}}";
    // This type name has to match the component registered in velmora_scene.cpp, which replaces
    // the FrameText(0) written above on every update.
    if (l.frameNumber) out << ",\n       {\"type\": \"ReferenceScene.FrameNumber\"}";
    out << "]}";
    return out.str();
}

std::string TemplateJson(const Variant& v) {
    std::ostringstream out;
    out << "{\"name\": \"" << v.templateName << "\",\n \"children\": [\n"
        << "  {\"name\": \"Camera\", \"position\": [0, 0, -10],\n"
        << "   \"components\": [\n"
        << "     {\"type\": \"vel.Camera\", \"fields\": {\"orthographicSize\": 10, \"backgroundColor\": \"" << kBackground
        << "\"}}]},\n";
    // Each shape can end in a comma because the Canvas object always follows, which also keeps the
    // list valid with no shapes.
    for (int i = 0; i < v.shapes; ++i) out << ShapeObject(i) << ",\n";
    out << "  {\"name\": \"Canvas\",\n"
        << "   \"components\": [\n"
        << "     {\"type\": \"vel.Canvas\", \"fields\": {\"sortingOrder\": 0}}],\n"
        << "   \"children\": [\n";
    // Fade closes this list in the same way, so it has to stay after the labels.
    for (int i = 0; i < v.labels; ++i) out << LabelObject(i, v.labels) << ",\n";
    out << "    {\"name\": \"Fade\",\n"
        << "     \"components\": [\n"
        << "       {\"type\": \"vel.UiRect\", \"fields\": {\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], \"anchoredPosition\": [0, 0], "
           "\"sizeDelta\": [0, 0]}},\n"
        << "       {\"type\": \"vel.Image\", \"fields\": {\"color\": \"#00000000\", \"raycastTarget\": false}},\n"
        << "       {\"type\": \"vel.TweenPlayer\", \"fields\": {\"kind\": \"Fade\", \"to\": [1, 0, 0], \"duration\": "
        << Num(static_cast<double>(kFadeFrames) / kFrameRate) << ", \"ease\": \"Linear\", \"loops\": -1, \"yoyo\": true}}]}]}]}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    // In both accepted forms the folder is the last argument, which the loop relies on when it
    // reads argv[argc - 1].
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] DIR\n", argv[0]);
        return 2;
    }
    // Differences are counted rather than ending the loop, so one check names every stale
    // template.
    int differing = 0;
    for (const Variant& v : kVariants) {
        std::string path = std::string(argv[argc - 1]) + "/" + v.templateName + ".json";
        if (check) {
            // A missing file reads as an empty string and is therefore reported as differing.
            // Binary mode keeps line ends as they are on disk.
            std::ifstream in(path, std::ios::binary);
            std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (held != TemplateJson(v)) {
                std::fprintf(stderr, "%s differs from the scene's numbers: write it again with %s DIR\n", path.c_str(), argv[0]);
                ++differing;
            }
            continue;
        }
        std::ofstream file(path, std::ios::binary);
        file << TemplateJson(v);
        // Flushing here brings out a failed open or write while it can still be reported; the
        // destructor would drop the error. Templates written before the failure stay in place.
        if (!file.flush()) {
            std::fprintf(stderr, "make_templates: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return differing ? 1 : 0;
}
