/*
 * Drives LocalizeHelper with language files held in memory and a fake text component. The fixture
 * installs an asset loader and a text finder; Label() then builds an object with a label and a
 * helper and runs one frame, after which the shown text can be compared. The final test calls the
 * case functions directly with bytes that are not valid UTF-8.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "screens/LocalizeHelper.h"
#include "screens/Localization.h"
#include "screens/TextCase.h"
#include "support/EngineFixture.h"

using namespace Korvel::Localization;

namespace {

/// Stands in for the UI text label.
class FakeLabel : public vel::Component {
public:
    std::string text;
};

class LocalizationHelperTest : public vel::test::EngineTest {
protected:
    LocalizationHelperTest() {
        files = {{"Localization/en/localize", R"({"data": {"play": "Play"}})"},
                 {"Localization/fr/localize", R"({"data": {"play": "Jouer"}})"}};
        // The loader looks in files at the time of each call, so a test can replace a file later.
        // It must then clear the provider's data too, or the old text stays in use.
        Localization::Current().SetAssetLoader([this](std::string_view path) -> std::optional<std::string> {
            const auto it = files.find(std::string(path));
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        // Both lambdas hold a plain pointer to the label, so the target is usable only while that
        // component lives. An object without a FakeLabel gives nullopt, which leads to the
        // helper's warning.
        LocalizeHelper::SetTextFinder([](vel::GameObject& object) -> std::optional<TextTarget> {
            FakeLabel* label = object.GetComponent<FakeLabel>();
            if (!label) return std::nullopt;
            return TextTarget{[label] { return label->text; }, [label](const std::string& t) { label->text = t; }};
        });
    }

    /// A label with `text` and a helper for `key`, started by one frame.
    FakeLabel& Label(std::string text, std::string key, TextCaseComponent caseSelect = TextCaseComponent::None) {
        vel::GameObject& object = engine().CreateObject("Caption");
        FakeLabel& label = object.AddComponent<FakeLabel>();
        label.text = std::move(text);
        LocalizeHelper& helper = object.AddComponent<LocalizeHelper>();
        // Key and case are set before the tick, because the helper starts in that frame and uses
        // them then.
        helper.Key = std::move(key);
        helper.caseSelect = caseSelect;
        engine().Tick();
        return label;
    }

    std::map<std::string, std::string> files;
};

}  // namespace

TEST_F(LocalizationHelperTest, CaseOptionsFollowUnicodeAndCamelCaseLeavesTheText) {
    struct Case {
        TextCaseComponent caseSelect;
        const char* value;
        const char* shown;
    };
    // Thai and Japanese have no letter case and must come back unchanged. With CamelCase the label
    // is not written at all, so it keeps "before" instead of showing "Level".
    const Case cases[] = {
        {TextCaseComponent::None, "уровень", "уровень"},
        {TextCaseComponent::UpperCase, "уровень", "УРОВЕНЬ"},
        {TextCaseComponent::UpperCase, "élevé", "ÉLEVÉ"},
        {TextCaseComponent::LowerCase, "ÉLEVÉ", "élevé"},
        {TextCaseComponent::UpperCase, "Tiếng Việt 12", "TIẾNG VIỆT 12"},
        {TextCaseComponent::LowerCase, "ΕΠΙΠΕΔΟ", "επιπεδο"},
        {TextCaseComponent::UpperCase, "ด่าน", "ด่าน"},
        {TextCaseComponent::LowerCase, "レベル", "レベル"},
        {TextCaseComponent::CamelCase, "Level", "before"},
    };
    for (const auto& c : cases) {
        files["Localization/en/localize"] = std::string(R"({"data": {"word": ")") + c.value + "\"}}";
        // The category was loaded in the previous pass; without this the helper would find that
        // pass's word again.
        Localization::Current().provider().ClearData();
        EXPECT_EQ(Label("before", "word", c.caseSelect).text, c.shown) << c.value;
    }
}

TEST_F(LocalizationHelperTest, EmptyKeyTakesTheLabelTextAndMissingTextShowsTheKey) {
    // With an empty Key the label's own text, "play", serves as the key.
    EXPECT_EQ(Label("play", "").text, "Play");
    EXPECT_EQ(Label("before", "nothing").text, "#localize_nothing");
    EXPECT_EQ(Label("", "").text, "");  // no key at all: nothing to look up
    // Only the lookup of "nothing" logs this line; the label with neither key nor text adds none.
    EXPECT_EQ(Logged("Key is not exist"), 1u);
}

TEST_F(LocalizationHelperTest, LocalizesAgainEachTimeItIsEnabledAfterStarting) {
    FakeLabel& label = Label("play", "");
    Localization::Current().set_localCultureInfo(CultureInfo("fr"));
    EXPECT_EQ(label.text, "Play");  // texts on screen do not follow a change by themselves
    label.gameObject().SetActive(false);
    // Enabling again triggers a new lookup. The key taken at the first start has to be kept for
    // it, because the label now reads "Play" and the files only know "play".
    label.gameObject().SetActive(true);
    EXPECT_EQ(label.text, "Jouer");  // the key stays "play", not the English text it showed
}

TEST_F(LocalizationHelperTest, WithoutATextComponentItSaysSo) {
    vel::GameObject& object = engine().CreateObject("Bare");
    object.AddComponent<LocalizeHelper>().Key = "play";
    engine().Tick();
    EXPECT_EQ(log().Count(vel::LogLevel::Warning, "'Bare' (LocalizeHelper): no text component"), 1u);
}

TEST(LocalizationTextCase, MalformedBytesPassThrough) {
    // The literals are split because "b" and "B" are hex digits and would be read as part of the
    // escape. 0xff cannot start a UTF-8 sequence and the final 0xc3 lacks its second byte; both
    // are kept while the letters around them change.
    EXPECT_EQ(ToUpperText("a\xff" "b\xc3"), "A\xff" "B\xc3");
    // ED A0 80 would decode to U+D800. The three bytes stay, and the Z after them is still
    // lowered.
    EXPECT_EQ(ToLowerText("\xed\xa0\x80Z"), "\xed\xa0\x80z");  // an encoded surrogate is not a code point
}
