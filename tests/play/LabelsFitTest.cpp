// Every localized label of every template, in each of the twelve languages and at both text sizes:
// its text fits its box and every character has a face. A text that a translation made longer, a box
// made smaller or a script without a font shows here, named by template, object, key, language and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/RenderSystem.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/CultureInfo.h"
#include "screens/DisplayOptions.h"
#include "screens/Localization.h"
#include "screens/LocalizeHelper.h"
#include "support/EngineFixture.h"

namespace {

using Korvel::Localization::CultureInfo;
using Korvel::Localization::Localization;

// Ties the two spellings one language goes by in the test. The culture name selects the translated
// text through CultureInfo, while the tag goes to TextLanguageFromTag for the layout, so
// Simplified Chinese reads as "zh-CN" for the texts and "zh-cn" for the faces.
struct Language {
    const char* culture;  // the culture whose folder holds the texts
    const char* textTag;  // the faces and line rules of its labels
};
const Language kLanguages[] = {
    {"en", "en"}, {"fr", "fr"}, {"ja", "ja"}, {"ko", "ko"}, {"zh-CN", "zh-cn"}, {"zh-TW", "zh-tw"},
    {"ru", "ru"}, {"pt", "pt"}, {"id", "id"}, {"es", "es"}, {"vi", "vi"}, {"th", "th"},
};

// Every template under assets/Prefabs, as asset paths ("Prefabs/Levels/Level1").
std::vector<std::string> Templates() {
    std::filesystem::path root = std::filesystem::path(VELMORA_SOURCE_DIR) / "assets";
    std::vector<std::string> out;
    // Only .json files count. The path is taken relative to assets, loses its extension and gets
    // forward slashes on any platform, because Instantiate is given it as an asset path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Prefabs"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    // Directory iteration has no defined order, so sorting keeps the list of faults in the same
    // order from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Names an object by its parents, joined with slashes and ending below the root: a Title inside a
// Card directly under the root gives "Card/Title".
std::string PathOf(vel::GameObject& o, vel::GameObject& root) {
    std::string path = o.name();
    for (vel::Transform* p = o.transform().parent(); p && &p->gameObject() != &root; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

struct TextSize {
    const char* name;
    bool large;
};
// GoogleTest finds this by argument lookup and prints the parameter by its name instead of as raw
// bytes.
void PrintTo(const TextSize& size, std::ostream* out) { *out << size.name; }

class LabelsFitTest : public vel::test::EngineTest, public ::testing::WithParamInterface<TextSize> {};

TEST_P(LabelsFitTest, EveryLocalizedLabelFitsItsBoxInEveryLanguage) {
    // Set before the first template is built, so building, styling and layout all happen under the
    // same choice.
    DisplayOptions::SetLargeText(GetParam().large);
    vel::GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<vel::Canvas>();
    vel::TextRenderer& text = vel::RenderSystem::Of(engine()).text();
    // Faults are gathered and reported at the end, so one bad label does not hide the others.
    std::vector<std::string> faults;
    int checked = 0;
    for (const std::string& path : Templates()) {
        vel::GameObject* made = vel::Instantiate(path, &canvas.transform());
        if (!made) {
            faults.push_back(path + ": does not build");
            continue;
        }
        // Lays out one text in its label's box without writing to the label. It captures the
        // current template and path, which is why it is defined inside the loop. One text can add
        // several faults.
        auto check = [&](vel::GameObject& o, const vel::Label& label, const std::string& shown, const char* textTag,
                         const std::string& what) {
            vel::Rect box = vel::ComputeLayout(o).rect;
            vel::TextStyle style = label.Style(1, {box.width, box.height});
            // The language under test replaces whatever the label's own style carries, since it
            // decides the faces and line rules.
            style.language = vel::TextLanguageFromTag(textTag);
            vel::TextLayout layout = text.Layout(shown, style);
            std::string where = path + ": '" + PathOf(o, *made) + "' (" + what + ", " + GetParam().name +
                                " text, size " + std::to_string(layout.pixelSize) + ")";
            if (shown.empty()) faults.push_back(where + ": no text");
            // A forced break counts as a fault even when the resulting lines stay inside the box.
            if (!layout.fits || layout.forcedBreak)
                faults.push_back(where + ": " + std::to_string(layout.contentWidth) + "x" +
                                 std::to_string(layout.contentHeight) + " does not fit " +
                                 std::to_string(static_cast<int>(box.width)) + "x" + std::to_string(static_cast<int>(box.height)));
            if (!layout.missing.empty()) faults.push_back(where + ": characters without a face");
            ++checked;
        };
        made->VisitTree(true, [&](vel::GameObject& o) {
            auto* helper = o.GetComponent<LocalizeHelper>();
            auto* label = o.GetComponent<vel::Label>();
            if (!label) return true;
            if (!helper || helper->Key.empty()) {
                // A text that is not translated (a number, a sign) is drawn as it stands.
                if (!label->text.empty()) check(o, *label, label->text, label->language.c_str(), "as written");
                return true;
            }
            for (const Language& language : kLanguages) {
                // Get takes no language and answers for the current culture, so the culture must
                // be set before each lookup.
                Localization::Current().set_localCultureInfo(CultureInfo(language.culture));
                check(o, *label, Localization::Current().Get(helper->Category, helper->Key), language.textTag,
                      helper->Key + ", " + language.culture);
            }
            return true;
        });
        engine().Destroy(made);
        // A frame runs after Destroy, before the next template is built under the same canvas.
        engine().Tick();
    }
    // Guards against a run that passes because it found nothing. A translated label counts twelve
    // times, so five of them make 60 and at least one more check is needed.
    EXPECT_GT(checked, 12 * 5) << "the level bubbles and cards at least";
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(TextSizes, LabelsFitTest,
                         ::testing::Values(TextSize{"normal", false}, TextSize{"large", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
