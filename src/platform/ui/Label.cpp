#include "platform/ui/Label.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::Label);

Label::Label() {
    color = {0.2f, 0.2f, 0.2f, 1};
    raycastTarget = false;  // text over a button must not take its clicks
}

void Label::Fields(FieldVisitor& f) {
    UiGraphic::Fields(f);
    f("text", text)("language", language)("fontSize", fontSize)("alignment", alignment)("wrap", wrap);
    f("bestFit", bestFit)("minFontSize", minFontSize)("maxFontSize", maxFontSize)("lineSpacing", lineSpacing);
}

TextLanguage Label::Language() const {
    if (auto found = FindTextLanguage(language)) return *found;
    if (reportedLanguage_ != language) {
        reportedLanguage_ = language;
        Log::Errorf("{}: field 'language': unknown language tag '{}', drawn as English", Describe(), language);
    }
    return TextLanguage::English;
}

TextStyle Label::Style(float pixelScale, Vector2 box) const {
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    auto scaled = [pixelScale](int size) { return std::max(1, static_cast<int>(std::lround(size * pixelScale))); };
    TextStyle s;
    s.language = Language();
    s.pixelSize = scaled(fontSize);
    s.color = Color::white();  // the label's colour tints the texture when drawn
    s.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    s.verticalAlign = row == 0 ? TextVerticalAlign::Top : row == 1 ? TextVerticalAlign::Middle : TextVerticalAlign::Bottom;
    s.boxWidth = std::max(0, static_cast<int>(std::lround(box.x)));
    s.boxHeight = std::max(0, static_cast<int>(std::lround(box.y)));
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = scaled(minFontSize);
    s.maxSize = std::max(s.minSize, scaled(maxFontSize));
    if (float textScale = UiSystem::Of(engine()).labelTextScale; textScale > 0 && textScale != 1) {
        // Larger text may not fit where the normal size did: it shrinks back (and below, for a text
        // that never fitted) rather than be cut.
        int largest = std::max(1, static_cast<int>(std::lround((bestFit ? maxFontSize : fontSize) * textScale * pixelScale)));
        if (!bestFit) s.minSize = scaled(std::min(fontSize, minFontSize));
        s.bestFit = true;
        s.maxSize = std::max(s.minSize, largest);
    }
    return s;
}

void Label::Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) {
    // Drawn at the rectangle's own size: a scale tween stretches the texture instead of redrawing it.
    float scale = context.view().Scale();
    Vector2 box{layout.rect.width * scale, layout.rect.height * scale};
    if (box.x < 1 || box.y < 1) return;
    Texture texture = texture_.Get(context, text, Style(scale, box), Describe());
    if (texture) context.device().DrawQuad(texture_.InkQuad(QuadFor(context, layout, texture, DrawColor(groupAlpha))));
}

void Label::OnDestroy() { texture_.Release(engine()); }

}  // namespace vel
