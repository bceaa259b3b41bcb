/*
 * Taps and types on three keypads and compares the text shown, the number held and the values
 * passed to the accept callback. The fixture's tests call BuildPads first, because the lookups
 * search the pads it creates. Tap, TapDigits and Edit each run their script to its end, so a check
 * may follow directly. The last test needs no engine and calls the number parser by itself.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeypadFixture.h"
#include "levels/UIHandleDigits.h"
#include "levels/UIHandleKeyboard.h"
#include "levels/UIHandleNumber.h"
#include "levels/UIKeyBoard.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

using namespace vel;

namespace {
using KeypadTest = test::KeypadTest;
}  // namespace

// --- UIHandleKeyboard: digit keys it listens to itself, delete and accept bound in the template ---

TEST_F(KeypadTest, KeyboardReplacesAfterStartAndDeleteAndKeepsLeadingZerosShown) {
    BuildPads();
    auto& pad = Get<UIHandleKeyboard>("Keyboard");
    auto& field = Get<InputField>("Keyboard/Field");
    std::vector<std::int32_t> accepted;
    pad.success = [&](std::int32_t n) { accepted.push_back(n); };

    struct Step {
        const char* taps;  // digits, 'D' delete, 'A' accept
        const char* shown;
        std::int32_t number;
    };
    // The rows form one session: each starts from the text and number the row before it left, so
    // their order matters.
    const Step steps[] = {
        {"", "7", 7},     // the start value is shown
        {"12", "12", 12}, // the first digit replaced it
        {"D", "0", 0},
        {"05", "05", 5},  // the 0 shown after delete was replaced; the typed 0 stays in the display
        {"A", "05", 5},   // accepting keeps the number
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.taps);
        // Each character is played as its own script, so one key's effect is complete before the
        // next is tapped.
        for (char c : std::string(s.taps)) {
            if (c == 'D') Tap({"Keyboard/Delete"});
            else if (c == 'A') Tap({"Keyboard/Accept"});
            else TapDigits("Keyboard", std::string(1, c));
        }
        EXPECT_EQ(field.text(), s.shown);
        EXPECT_EQ(Get<Label>("Keyboard/Field/Text").text, s.shown);
        EXPECT_EQ(pad.currentNumber, s.number);
    }
    // Only the last row taps Accept. It passes the number 5, although the field shows "05".
    EXPECT_EQ(accepted, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(KeypadTest, KeyboardStopsAtNineDigitsAndItsFieldCannotBeTypedInto) {
    BuildPads();
    auto& pad = Get<UIHandleKeyboard>("Keyboard");
    auto& field = Get<InputField>("Keyboard/Field");
    // Ten digits are tapped. The first replaces the start value and the tenth, 0, is dropped at
    // the limit.
    TapDigits("Keyboard", "9876543210");
    EXPECT_EQ(field.text(), "987654321");
    EXPECT_EQ(pad.currentNumber, 987654321);

    // Edit sends a tap, nine Backspaces, a 5 and Return. Had the field taken focus, the number
    // would have been erased.
    Edit("Keyboard/Field", "5");  // the player taps the field and types
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(field.text(), "987654321");
    EXPECT_EQ(pad.currentNumber, 987654321);

    // Accept without a callback, a key that is not a digit key and no key at all change nothing.
    Tap({"Keyboard/Accept"});
    // This button belongs to another pad, so it stands for no digit here.
    pad.ClickButton(&Get<Button>("Number/Plus"));
    pad.ClickButton(nullptr);
    EXPECT_EQ(field.text(), "987654321");
    EXPECT_EQ(pad.currentNumber, 987654321);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(KeypadTest, KeyboardIgnoresADigitWhenTheFieldHoldsNoNumber) {
    BuildPads();
    auto& pad = Get<UIHandleKeyboard>("Keyboard");
    auto& field = Get<InputField>("Keyboard/Field");
    TapDigits("Keyboard", "4");
    field.set_text("4x");  // written by other code
    // The digit is tried on the end of the text, giving "4x2", which does not parse. Both the text
    // and the number 4 are left as they were.
    TapDigits("Keyboard", "2");
    EXPECT_EQ(field.text(), "4x");
    EXPECT_EQ(pad.currentNumber, 4);
    EXPECT_EQ(Logged("'4x2' is not a number"), 1u);
    // Delete is the way out of the unreadable text: the next digit then starts a new number.
    Tap({"Keyboard/Delete"});
    TapDigits("Keyboard", "2");
    EXPECT_EQ(field.text(), "2");
    EXPECT_EQ(pad.currentNumber, 2);
}

TEST_F(KeypadTest, KeyboardStopsListeningWhenDestroyed) {
    BuildPads();
    auto& pad = Get<UIHandleKeyboard>("Keyboard");
    EXPECT_EQ(Get<Button>("Keyboard/Key3").onClick.listenerCount(), 1u);
    // Destroys only the component, so its keys and field remain to be inspected. The frame that
    // follows lets the removal happen before listeners are counted, and `pad` must not be used
    // from here on.
    engine().Destroy(&pad);
    engine().RunFrames(1);
    EXPECT_EQ(Get<Button>("Keyboard/Key3").onClick.listenerCount(), 0u);
    TapDigits("Keyboard", "3");
    EXPECT_EQ(Get<InputField>("Keyboard/Field").text(), "7");
}

// --- UIHandleNumber: plus, minus, clear and accept bound in the template; the field is editable ---

TEST_F(KeypadTest, NumberStepsStayAtZeroAndAtTheNineDigitMaximum) {
    BuildPads();
    auto& pad = Get<UIHandleNumber>("Number");
    auto& field = Get<InputField>("Number/Field");
    std::vector<std::int32_t> accepted;
    EXPECT_EQ(field.text(), "0");
    Tap({"Number/Accept"});  // no callback: nothing happens

    pad.success = [&](std::int32_t n) { accepted.push_back(n); };
    // Minus at zero changes nothing, yet Accept still reports the 0.
    Tap({"Number/Minus", "Number/Accept"});
    EXPECT_EQ(field.text(), "0");
    Tap({"Number/Plus", "Number/Plus", "Number/Minus", "Number/Accept"});
    EXPECT_EQ(field.text(), "1");
    EXPECT_EQ(pad.currentNumber, 1);

    Edit("Number/Field", "999999998");
    EXPECT_EQ(pad.currentNumber, 999999998);
    // One step reaches the maximum from 999999998; the other two must have no effect.
    Tap({"Number/Plus", "Number/Plus", "Number/Plus", "Number/Accept"});
    EXPECT_EQ(pad.currentNumber, UIHandleDigits::kMaxNumber);
    EXPECT_EQ(field.text(), "999999999");
    Tap({"Number/Clear", "Number/Accept"});
    EXPECT_EQ(field.text(), "0");
    // One entry for each Accept tapped since the callback was set; the very first tap came before
    // it and left none.
    EXPECT_EQ(accepted, (std::vector<std::int32_t>{0, 1, 999999999, 0}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(KeypadTest, NumberReadsAnEditedTextOnlyWhenItIsAWholeNumber) {
    BuildPads();
    auto& pad = Get<UIHandleNumber>("Number");
    auto& field = Get<InputField>("Number/Field");
    Tap({"Number/Plus", "Number/Plus", "Number/Plus"});

    struct Case {
        std::string typed;
        bool read;
        std::int32_t number;
    };
    // The rows share one pad, so a refused row expects the number from the last accepted one. The
    // refused rows follow "-3", where text and number read alike; after "007" the number would
    // show differently from what was typed.
    const Case cases[] = {
        {"42", true, 42},           {"007", true, 7},     {"-3", true, -3},  {"abc", false, -3},
        {"", false, -3},            {"12.5", false, -3},  {"-", false, -3},  {"1234567890", false, -3},
        {"999999999", true, 999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::int32_t before = pad.currentNumber;
        std::string shownBefore = field.text();
        Edit("Number/Field", c.typed);
        EXPECT_EQ(pad.currentNumber, c.number);
        // A refused text gives way to the number again; an accepted one stays as typed.
        EXPECT_EQ(field.text(), c.read ? c.typed : shownBefore);
        if (!c.read) {
            EXPECT_EQ(pad.currentNumber, before);
        }
    }
    // The five refused rows are "abc", the empty text, "12.5", "-" and the ten-digit number.
    EXPECT_EQ(Logged("is not a whole number"), 5u);
    Tap({"Number/Minus"});
    EXPECT_EQ(pad.currentNumber, 999999998);
}

// --- UIKeyBoard: every key bound in the template with its digit ---

TEST_F(KeypadTest, KeyBoardAcceptsOnlyTypedDigitsAndKeepsThem) {
    BuildPads();
    auto& pad = Get<UIKeyBoard>("KeyBoard");
    auto& display = Get<Label>("KeyBoard/Display");
    std::vector<std::int32_t> accepted;
    pad.onAccept = [&](std::int32_t n) { accepted.push_back(n); };

    // Nothing has been typed yet, so Accept has no number to pass on.
    Tap({"KeyBoard/Accept"});
    EXPECT_TRUE(accepted.empty());
    TapDigits("KeyBoard", "402");
    Tap({"KeyBoard/Accept"});
    EXPECT_EQ(display.text, "402");
    EXPECT_EQ(pad.currentNumber, "402");
    Tap({"KeyBoard/Delete", "KeyBoard/Accept"});
    EXPECT_EQ(display.text, "");
    // Leading zeros count towards the nine places: of these eleven digits "001234567" is kept and
    // accepted as 1234567.
    TapDigits("KeyBoard", "00123456789");
    EXPECT_EQ(display.text, "001234567");
    Tap({"KeyBoard/Accept"});
    EXPECT_EQ(accepted, (std::vector<std::int32_t>{402, 1234567}));

    pad.onAccept = nullptr;
    Tap({"KeyBoard/Accept"});
    EXPECT_EQ(display.text, "001234567");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(KeypadTest, KeyBoardRefusesKeysBoundWithoutADigit) {
    BuildPads();
    auto& pad = Get<UIKeyBoard>("KeyBoard");
    TapDigits("KeyBoard", "5");
    // The calls return true even though the key is refused, so the refusal shows in the unchanged
    // number and the log. A string and a missing argument share one message, while 12 has the
    // right type but is not a single digit and gets its own.
    EXPECT_TRUE(CallComponentMethod(pad, "ClickNumber", MethodArg(std::string("7"))));
    EXPECT_TRUE(CallComponentMethod(pad, "ClickNumber", MethodArg(std::int64_t{12})));
    EXPECT_TRUE(CallComponentMethod(pad, "ClickNumber", MethodArg()));
    EXPECT_EQ(pad.currentNumber, "5");
    EXPECT_EQ(Errors("ClickNumber needs the key's digit"), 2u);
    EXPECT_EQ(Errors("ClickNumber got 12"), 1u);
}

TEST(UIHandleDigits, ReadsWholeNumbersOfAtMostNineDigits) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> want;
    };
    // A sign does not count as a digit and outer spaces are allowed, but inner ones are not.
    // 1000000000 would fit in 32 bits and is refused for its ten digits; 2147483648 is one more
    // than 32 signed bits can hold.
    const Case cases[] = {
        {"0", 0},          {"05", 5},           {" 12 ", 12},        {"+8", 8},   {"-999999999", -999999999},
        {"999999999", 999999999}, {"1000000000", std::nullopt}, {"2147483648", std::nullopt},
        {"", std::nullopt}, {"  ", std::nullopt}, {"1 2", std::nullopt}, {"1e3", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UIHandleDigits::Read(c.text), c.want);
    }
}
