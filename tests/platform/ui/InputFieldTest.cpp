/*
 * Plays scripted taps and keys into one input field and checks its text, its focus and the events
 * it raises. The fixture builds a field with a text label and a placeholder, and its listeners
 * record each ended edit and count the changes. A tap on the field gives it focus; Return or a
 * press elsewhere ends the edit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/InputField.h"
#include "platform/ui/UiFixture.h"

using namespace vel;

namespace {
class InputFieldTest : public test::UiTest {
protected:
    InputFieldTest() {
        GameObject& o = Box("Field", nullptr, {360, 640}, {400, 80});
        o.AddComponent<Image>();
        field = &o.AddComponent<InputField>();
        shown = &Box("Text", &o.transform(), {200, 40}, {400, 80}).AddComponent<Label>();
        hint = &Box("Placeholder", &o.transform(), {200, 40}, {400, 80}).AddComponent<Label>();
        hint->text = "Enter level";
        field->textComponent = shown;
        field->placeholder = hint;
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
    }
    // The engine owns these widgets; the pointers only reach them.
    InputField* field;
    Label* shown;
    Label* hint;
    std::vector<std::string> ended;
    int changes = 0;
};
}  // namespace

TEST_F(InputFieldTest, TypingBackspaceAndReturnEndTheEditWithTheText) {
    engine().RunFrames(1);
    EXPECT_TRUE(hint->enabled());
    Play(ScriptedInput().Type("ignored").Tap({360, 640}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    // "Lével" loses its last two letters and becomes "Lév", then "l9" makes "Lévl9".
    Play(ScriptedInput().Type("Lé").Type("vel").Key(KeyCode::Backspace).Key(KeyCode::Backspace).Type("l9"));
    EXPECT_EQ(field->text(), "Lévl9");
    EXPECT_EQ(shown->text, "Lévl9");
    EXPECT_FALSE(hint->enabled());
    EXPECT_TRUE(ended.empty());
    Play(ScriptedInput().Key(KeyCode::Return));
    EXPECT_EQ(ended, (std::vector<std::string>{"Lévl9"}));
    EXPECT_FALSE(field->isFocused());
    Play(ScriptedInput().Type("more").Key(KeyCode::Return));
    EXPECT_EQ(field->text(), "Lévl9") << "an unfocused field takes no typing";
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(changes, 5);  // "L\u00e9", "L\u00e9vel", two backspaces, "l9"
}

TEST_F(InputFieldTest, LimitContentTypeAndFocusLoss) {
    struct Case {
        InputContentType type;
        int limit;
        std::string typed, want;
    };
    // The limit counts characters, not bytes: "é" takes two bytes in UTF-8, yet three characters
    // of "héllo" are "hél". A limit of 0 means none. Integer fields drop letters, spaces and a
    // minus that is not in front.
    const Case cases[] = {
        {InputContentType::Standard, 3, "h\u00e9llo", "h\u00e9l"},
        {InputContentType::IntegerNumber, 0, "-1a2-3 ", "-123"},
        {InputContentType::IntegerNumber, 2, "12345", "12"},
        {InputContentType::Password, 0, "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->set_text("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // Clearing the text above comes first, so anything it might record is gone before the edit
        // under test.
        ended.clear();
        Play(ScriptedInput().Tap({360, 640}).Type(c.typed).Tap({100, 100}));  // a press elsewhere ends the edit
        EXPECT_EQ(field->text(), c.want);
        EXPECT_EQ(ended, (std::vector<std::string>{c.want}));
        EXPECT_FALSE(field->isFocused());
    }
    // The password case ran last: the label shows one star per character while text() still
    // returned "abc".
    EXPECT_EQ(shown->text, "***");

    field->characterLimit = 4;
    // The limit also cuts text set from code, not just typed text.
    field->set_text("123456");
    EXPECT_EQ(field->text(), "1234");
}
