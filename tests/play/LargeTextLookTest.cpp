// A level's HUD with large text, as a player with that choice sees it in the scripts that take the
// most room: every label on screen, with the texts it really shows (the caption with its level, the
// coin count, a hint), fits its box with a face for every character. Pictures go beside the test
// executable for people to look at.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/RenderSystem.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/Label.h"
#include "play/PlayHarness.h"
#include "screens/DisplayOptions.h"
#include "screens/Locale.h"
#include "screens/Localization.h"

namespace play_test {
namespace {

struct LookLanguage {
    const char* name;
    SystemLanguage language;
};
void PrintTo(const LookLanguage& l, std::ostream* out) { *out << l.name; }

class LargeTextLookTest : public PlayHarness, public ::testing::WithParamInterface<LookLanguage> {
protected:
    /// Every shown label under `root` that does not fit its box or lacks a face, described.
    std::vector<std::string> Faults(vel::GameObject& root) {
        vel::TextRenderer& text = vel::RenderSystem::Of(engine()).text();
        std::vector<std::string> faults;
        root.VisitTree(false, [&](vel::GameObject& o) {
            auto* label = o.GetComponent<vel::Label>();
            if (!label || label->text.empty() || !o.activeInHierarchy()) return true;
            vel::Rect box = vel::ComputeLayout(o).rect;
            vel::TextLayout layout = text.Layout(label->text, label->Style(1, {box.width, box.height}));
            ++checked;
            if (!layout.fits || layout.forcedBreak)
                faults.push_back(o.name() + " \"" + label->text + "\" at " + std::to_string(layout.pixelSize) + ": " +
                                 std::to_string(layout.contentWidth) + "x" + std::to_string(layout.contentHeight) +
                                 " in " + std::to_string(static_cast<int>(box.width)) + "x" +
                                 std::to_string(static_cast<int>(box.height)));
            if (!layout.missing.empty()) faults.push_back(o.name() + " \"" + label->text + "\": characters without a face");
            return true;
        });
        return faults;
    }
    vel::GameObject& HudObject(std::string_view path) {
        vel::Transform* t = Hud().transform().Find(path);
        if (!t) throw std::runtime_error("the HUD has no '" + std::string(path) + "'");
        return t->gameObject();
    }
    int checked = 0;
};

TEST_P(LargeTextLookTest, EveryLabelOfALevelsHudAndWindowFitsWithLargeText) {
    const LookLanguage& look = GetParam();
    Korvel::Localization::Localization::Current().set_localCultureInfo(
        Korvel::Localization::Locale::GetCultureInfoByLanguage(look.language));
    DisplayOptions::SetLargeText(true);
    StartAtLevel(12);  // the longest caption
    ResourcesUtil::Instance()->AddResource(TypeResources::Resources, static_cast<std::int32_t>(TypeResourcesValue::Gold),
                                           12500, "test", false, true);
    RunSeconds(1.5);  // past the level's opening fade
    vel::GameObject& hud = Hud().gameObject();
    vel::Label& caption = *Hud().textLevel;
    vel::Rect box = vel::ComputeLayout(caption.gameObject()).rect;
    vel::TextLayout large = vel::RenderSystem::Of(engine()).text().Layout(caption.text, caption.Style(1, {box.width, box.height}));
    EXPECT_GE(large.pixelSize, caption.fontSize) << "the caption is drawn at least at its normal size";
    // The caption shares the top bar with the coin counter: its text must end before the pill begins.
    vel::Rect shown = vel::ComputeLayout(caption.gameObject()).ScreenBounds();
    vel::Rect coins = vel::ComputeLayout(HudObject("TopBar/Coins")).ScreenBounds();
    EXPECT_LT(shown.x + shown.width / 2 + large.contentWidth / 2.0f, coins.x)
        << "\"" << caption.text << "\" at " << large.pixelSize << " runs under the coin counter";

    for (const std::string& fault : Faults(hud)) ADD_FAILURE() << look.name << ", HUD: " << fault;
    Shot(std::string("hud-large-text-") + look.name + ".png");

    Hud().ShowHint();
    RunSeconds(0.2);
    ASSERT_FALSE(Hud().textHint->text.empty()) << "level 12 has a hint";
    {
        // Centred text: its lines take the middle of the box, and must stay clear of the bulb beside the title.
        vel::Label& hint = *Hud().textHint;
        vel::Rect box = vel::ComputeLayout(hint.gameObject()).ScreenBounds();
        vel::TextLayout laid = vel::RenderSystem::Of(engine()).text().Layout(hint.text, hint.Style(1, {box.width, box.height}));
        vel::Rect bulb = vel::ComputeLayout(HudObject("HintPanel/Bulb")).ScreenBounds();
        const float top = box.y + box.height / 2 + laid.contentHeight / 2.0f;
        const float left = box.x + box.width / 2 - laid.contentWidth / 2.0f;
        EXPECT_FALSE(top > bulb.y && left < bulb.x + bulb.width) << "\"" << hint.text << "\" runs into the bulb";
    }
    for (const std::string& fault : Faults(hud)) ADD_FAILURE() << look.name << ", hint panel: " << fault;
    Shot(std::string("hud-large-text-hint-") + look.name + ".png");

    // The end-of-level window over the level, with its band values and coin count.
    Hud().CloseHint();
    levels().ShowResult(nullptr, Result::True);
    RunSeconds(1.2);
    ASSERT_TRUE(Window()) << "the win opened the window";
    for (const std::string& fault : Faults(hud)) ADD_FAILURE() << look.name << ", window: " << fault;
    Shot(std::string("window-large-text-") + look.name + ".png");
    EXPECT_GT(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(Languages, LargeTextLookTest,
                         ::testing::Values(LookLanguage{"en", SystemLanguage::English},
                                           LookLanguage{"es", SystemLanguage::Spanish},
                                           LookLanguage{"fr", SystemLanguage::French},
                                           LookLanguage{"id", SystemLanguage::Indonesian},
                                           LookLanguage{"ja", SystemLanguage::Japanese},
                                           LookLanguage{"ko", SystemLanguage::Korean},
                                           LookLanguage{"pt", SystemLanguage::Portuguese},
                                           LookLanguage{"ru", SystemLanguage::Russian},
                                           LookLanguage{"th", SystemLanguage::Thai},
                                           LookLanguage{"vi", SystemLanguage::Vietnamese},
                                           LookLanguage{"zhcn", SystemLanguage::ChineseSimplified},
                                           LookLanguage{"zhtw", SystemLanguage::ChineseTraditional}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
