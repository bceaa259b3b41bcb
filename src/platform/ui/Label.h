#pragma once
// Text laid out in its UiRect in any of the twelve languages. The text is drawn to a texture once
// and drawn again only when the text, the style or the rectangle's size changes; colour and alpha
// are applied when drawing, so fading a label costs nothing.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/text/TextStyle.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiTextTexture.h"

namespace vel {

/// Where the text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight,
};

class Label : public UiGraphic {
public:
    Label();

    std::string text;
    /// Language tag ("en", "ja", "zh-tw", ...): picks the faces and the line-breaking rules.
    std::string language = "en";
    int fontSize = 32;  ///< reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Breaks lines to the rectangle's width by the language's rules.
    bool wrap = true;
    /// Picks the largest size from minFontSize to maxFontSize that fits the rectangle.
    bool bestFit = false;
    int minFontSize = 10, maxFontSize = 40;
    float lineSpacing = 1;

    /// The style the text is drawn with at `pixelScale` output pixels per reference pixel, in a box of
    /// `box` pixels, at the interface's text size (`UiSystem::labelTextScale`).
    TextStyle Style(float pixelScale, Vector2 box) const;
    /// How many times the text was drawn (not the frames it was shown in).
    int renderCount() const { return texture_.renders(); }

    void Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    TextLanguage Language() const;
    UiTextTexture texture_;
    mutable std::string reportedLanguage_;  // a bad tag is reported once
};

}  // namespace vel

template <> struct vel::EnumNames<vel::TextAnchor> {
    static constexpr std::array<std::pair<std::string_view, vel::TextAnchor>, 9> values{{
        {"UpperLeft", vel::TextAnchor::UpperLeft}, {"UpperCenter", vel::TextAnchor::UpperCenter},
        {"UpperRight", vel::TextAnchor::UpperRight}, {"MiddleLeft", vel::TextAnchor::MiddleLeft},
        {"MiddleCenter", vel::TextAnchor::MiddleCenter}, {"MiddleRight", vel::TextAnchor::MiddleRight},
        {"LowerLeft", vel::TextAnchor::LowerLeft}, {"LowerCenter", vel::TextAnchor::LowerCenter},
        {"LowerRight", vel::TextAnchor::LowerRight},
    }};
};
