#pragma once
// Finds, opens and shares the faces every language needs, and picks a face for each character.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/FontFace.h"
#include "platform/text/TextLanguage.h"

struct _FcConfig;

namespace vel {

/// A stretch of text drawn with one face and shaped as one script.
struct FaceRun {
    std::size_t begin = 0, end = 0;  ///< byte range in the UTF-8 text
    FontFace* face = nullptr;
    std::string script;  ///< ISO 15924 tag HarfBuzz shapes the run with
};

struct FaceRuns {
    std::vector<FaceRun> runs;
    std::vector<char32_t> missing;  ///< characters no installed face provides (drawn as boxes)
};

/// Owns SDL_ttf's initialisation, a fontconfig configuration and every open face.
/// A face is opened once, on first need, and shared by every language that falls back to it;
/// the sizes are switched in place. SDL_ttf does no fallback of its own, so text is split into
/// runs by the face that has each glyph: the language's face first, then the Latin/Cyrillic,
/// Thai and CJK faces, then whatever fontconfig finds for that one character.
/// Not thread-safe: use from the render thread.
class FontLibrary {
public:
    /// Throws std::runtime_error when SDL_ttf or fontconfig cannot start.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The face fontconfig picks for sans-serif in this language. Throws std::runtime_error
    /// naming the language when none is installed.
    FontFace& PrimaryFace(TextLanguage language);
    /// The first face of the language's chain that has the glyph; nullptr when none has it.
    FontFace* FaceFor(char32_t codePoint, TextLanguage language);
    /// Splits UTF-8 text into runs by face and script. Marks stay with their base character.
    FaceRuns SplitRuns(std::string_view utf8, TextLanguage language);

    std::size_t OpenFaceCount() const { return faces_.size(); }

private:
    struct FaceSlot {
        std::string file;
        long index = 0;
    };
    class TtfInit {
    public:
        TtfInit();
        ~TtfInit();
        TtfInit(const TtfInit&) = delete;
        TtfInit& operator=(const TtfInit&) = delete;
    };

    FaceSlot MatchSlot(TextLanguage language, char32_t codePoint, bool withCharacter) const;
    FontFace& Open(const FaceSlot& slot, TextLanguage language);
    const std::vector<TextLanguage>& Chain(TextLanguage language);
    FontFace* FontconfigFallback(char32_t codePoint, TextLanguage language);

    TtfInit ttf_;  // first member: outlives every face
    _FcConfig* fontconfig_ = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by "file#index"
    std::map<TextLanguage, FontFace*> primary_;
    std::map<TextLanguage, std::vector<TextLanguage>> chains_;
    std::map<std::pair<TextLanguage, char32_t>, FontFace*> characterFallback_;
};

}  // namespace vel
