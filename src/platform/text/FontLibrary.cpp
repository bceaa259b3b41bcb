/*
 * Chooses a font face for each character and cuts text into runs that share a face and a script.
 * SplitRuns decodes the text and extends the current run while it can; otherwise FaceFor walks the
 * language's chain of primary faces and then asks fontconfig about that single character.
 * MatchSlot turns a request into a file and index, and Open turns those into a shared face. The
 * results are kept in maps whose raw pointers refer to faces owned by faces_, so a face must stay
 * there as long as the library lives.
 */
#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <stdexcept>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "platform/core/Log.h"
#include "platform/text/Utf8.h"

namespace vel {
namespace {

// Characters drawn on top of the one before them: they must share its run and face.
bool AttachesToPrevious(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
            return true;
        default:
            // The zero-width non-joiner and joiner are format characters, not marks, so the
            // category test above does not catch them.
            return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
    }
}

// The script a character asks to be shaped with; empty for digits, spaces and punctuation,
// which go with whatever surrounds them. Han and kana shape alike: one run, not one per kind.
std::string_view ScriptOf(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status)) return {};
    switch (script) {
        case USCRIPT_COMMON:
        case USCRIPT_INHERITED:
        case USCRIPT_UNKNOWN:
            return {};
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA:
        case USCRIPT_BOPOMOFO:
            return "Hani";
        default: {
            const char* name = uscript_getShortName(script);
            // ICU's short names are static strings, so the view stays valid after the return.
            return name && std::string_view(name).size() == 4 ? std::string_view(name) : std::string_view{};
        }
    }
}

// Where a language looks after its own face: the Latin/Cyrillic/Vietnamese face, the Thai face,
// then one CJK face (the language's own when it is CJK, else the Japanese one).
std::vector<TextLanguage> MakeChain(TextLanguage language) {
    // Duplicates are dropped with the first place kept: English gives English, Thai, Japanese;
    // Korean gives Korean, English, Thai.
    std::vector<TextLanguage> chain{language, TextLanguage::English, TextLanguage::Thai,
                                    IsCjk(language) ? language : TextLanguage::Japanese};
    std::vector<TextLanguage> unique;
    for (auto l : chain)
        if (std::find(unique.begin(), unique.end(), l) == unique.end()) unique.push_back(l);
    return unique;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

FontLibrary::TtfInit::TtfInit() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("font library: TTF_Init failed: ") + TTF_GetError());
}
FontLibrary::TtfInit::~TtfInit() { TTF_Quit(); }  // counted by SDL_ttf: other libraries keep theirs

FontLibrary::FontLibrary() {
    // If this fails, the destructor does not run, but ttf_ is already built and its own destructor
    // still calls TTF_Quit.
    fontconfig_ = FcInitLoadConfigAndFonts();
    if (!fontconfig_) throw std::runtime_error("font library: fontconfig found no configuration");
}

FontLibrary::~FontLibrary() {
    faces_.clear();
    FcConfigDestroy(fontconfig_);
}

FontLibrary::FaceSlot FontLibrary::MatchSlot(TextLanguage language, char32_t codePoint, bool withCharacter) const {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    // FontconfigLang returns a view, while fontconfig needs a terminated string.
    std::string lang(FontconfigLang(language));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (withCharacter) {
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, codePoint);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, set);
        FcCharSetDestroy(set);
    }
    // Both substitutions must come before the match: they apply the configuration's rules, then
    // fill in what the pattern leaves unset.
    FcConfigSubstitute(fontconfig_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(fontconfig_, pattern.get(), &result));
    if (!match) return {};
    // FcFontMatch returns the closest font even when it lacks the requested character, so its
    // coverage is checked here.
    if (withCharacter) {
        FcCharSet* found = nullptr;
        if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &found) != FcResultMatch || !FcCharSetHasChar(found, codePoint))
            return {};
    }
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // The file name belongs to the match pattern, so it is copied into the slot before the pattern
    // is destroyed.
    return {reinterpret_cast<const char*>(file), index};
}

// Languages that match the same file and index get the same object. The script is set only when
// the face is first opened, for the language that asked first, so text of another script needs its
// run's script set before shaping. The map holds pointers, so returned references survive later
// insertions.
FontFace& FontLibrary::Open(const FaceSlot& slot, TextLanguage language) {
    std::string key = slot.file + "#" + std::to_string(slot.index);
    auto it = faces_.find(key);
    if (it != faces_.end()) return *it->second;
    auto face = std::make_unique<FontFace>(slot.file, slot.index);
    face->SetScript(ScriptTag(language));
    Log::Infof("font: opened {} for {}", face->Name(), LanguageTag(language));
    return *faces_.emplace(key, std::move(face)).first->second;
}

FontFace& FontLibrary::PrimaryFace(TextLanguage language) {
    auto it = primary_.find(language);
    if (it != primary_.end()) return *it->second;
    FaceSlot slot = MatchSlot(language, 0, false);
    if (slot.file.empty())
        throw std::runtime_error(fmt::format("font library: fontconfig has no sans-serif face for language \"{}\"",
                                             LanguageTag(language)));
    FontFace& face = Open(slot, language);
    primary_[language] = &face;
    return face;
}

const std::vector<TextLanguage>& FontLibrary::Chain(TextLanguage language) {
    auto it = chains_.find(language);
    if (it == chains_.end()) it = chains_.emplace(language, MakeChain(language)).first;
    return it->second;
}

FontFace* FontLibrary::FontconfigFallback(char32_t codePoint, TextLanguage language) {
    auto key = std::make_pair(language, codePoint);
    auto it = characterFallback_.find(key);
    if (it != characterFallback_.end()) return it->second;
    FontFace* face = nullptr;
    FaceSlot slot = MatchSlot(language, codePoint, true);
    if (!slot.file.empty()) {
        try {
            face = &Open(slot, language);
            if (!face->Provides(codePoint)) face = nullptr;
        } catch (const std::runtime_error& e) {
            Log::Warningf("font: fallback for U+{:04X} unusable: {}", static_cast<std::uint32_t>(codePoint), e.what());
        }
    }
    // Null is remembered too, so a character nobody provides costs one search per language and an
    // unusable file is logged once for it.
    characterFallback_[key] = face;
    return face;
}

FontFace* FontLibrary::FaceFor(char32_t codePoint, TextLanguage language) {
    for (TextLanguage step : Chain(language)) {
        FontFace& face = PrimaryFace(step);
        if (face.Provides(codePoint)) return &face;
    }
    return FontconfigFallback(codePoint, language);
}

FaceRuns FontLibrary::SplitRuns(std::string_view utf8, TextLanguage language) {
    FaceRuns out;
    FontFace& primary = PrimaryFace(language);
    for (const CodePoint& cp : DecodeUtf8(utf8)) {
        // Fetched anew for each character, because push_back may move the runs.
        FaceRun* current = out.runs.empty() ? nullptr : &out.runs.back();
        if (current && AttachesToPrevious(cp.value)) {
            current->end = cp.end;
            continue;
        }
        std::string_view script = ScriptOf(cp.value);
        // A character without a script of its own stays in the run if the face has it. In English
        // "Hi 日本", the space joins "Hi" (bytes 0 to 3); 日 asks for Hani, which differs from Latn,
        // and starts a run for bytes 3 to 9.
        if (current && (script.empty() || script == current->script) && current->face->Provides(cp.value)) {
            current->end = cp.end;
            continue;
        }
        FontFace* face = FaceFor(cp.value, language);
        if (!face) {
            out.missing.push_back(cp.value);
            // The primary face stands in, so the character's bytes still belong to a run.
            face = &primary;
        }
        // A neutral character takes the script of the run before it, or the language's script at
        // the start of the text: the digits of "12日" in Japanese begin as Hani, so 日 can join
        // them.
        std::string_view runScript = !script.empty() ? script : current ? std::string_view(current->script) : ScriptTag(language);
        if (current && current->face == face && current->script == runScript) {
            current->end = cp.end;
            continue;
        }
        out.runs.push_back({cp.begin, cp.end, face, std::string(runScript)});
    }
    return out;
}

}  // namespace vel
