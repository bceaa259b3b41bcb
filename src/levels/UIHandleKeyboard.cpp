/*
 * A digit pad whose state is spread over the field's text, currentNumber and isClear, which have
 * to change together. Start shows the number and subscribes to the buttons; a click is turned into
 * a digit by the button's position, and the new text is checked before anything is stored. Accept
 * hands currentNumber, not the text, to the owner's callback.
 */
#include "levels/UIHandleKeyboard.h"

#include <algorithm>

#include <fmt/format.h>

#include "levels/UIHandleDigits.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(UIHandleKeyboard);

void UIHandleKeyboard::Fields(vel::FieldVisitor& f) {
    f("ifTextNumber", ifTextNumber)("currentNumber", currentNumber)("_buttons", _buttons)("isClear", isClear);
}

void UIHandleKeyboard::Methods(vel::MethodVisitor& m) {
    m("ClickDelete", [this] { ClickDelete(); });
    m("ClickAccept", [this] { ClickAccept(); });
}

void UIHandleKeyboard::Start() {
    if (!ifTextNumber) vel::Log::Errorf("{}: ifTextNumber is not set; the pad shows nothing", Describe());
    else ifTextNumber->interactable = false;
    Show(fmt::format("{}", currentNumber));
    ListenToButtons();
}

void UIHandleKeyboard::ListenToButtons() {
    // The listener holds references that it tests when called, because a button's event may still
    // fire when the pad is gone.
    vel::Ref<UIHandleKeyboard> self(this);
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        vel::Button* button = _buttons[i].get();
        if (!button) {
            vel::Log::Errorf("{}: _buttons[{}] is not set; digit {} cannot be typed", Describe(), i, i);
            continue;
        }
        vel::Ref<vel::Button> key(button);
        auto id = button->onClick.AddListener([self, key] {
            if (self) self->ClickButton(key.get());
        });
        // The button is kept beside its id so that OnDestroy unsubscribes from exactly the buttons
        // listened to, even if `_buttons` has changed since.
        listening_.push_back({key, id});
    }
}

void UIHandleKeyboard::OnDestroy() {
    for (auto& l : listening_)
        if (l.button) l.button->onClick.RemoveListener(l.id);
    listening_.clear();
}

void UIHandleKeyboard::ClickButton(vel::Button* button) {
    if (!button) return;
    auto it = std::find_if(_buttons.begin(), _buttons.end(),
                           [&](const vel::Ref<vel::Button>& b) { return b.get() == button; });
    if (it == _buttons.end()) return;
    // While isClear is set the shown "0" is dropped, so 7 gives "7" and a following 3 gives "73".
    // A typed 0 ends the clear state too: 0 and then 5 shows "05", with 5 as the number.
    std::string text = (isClear ? std::string() : ShownText()) + std::to_string(it - _buttons.begin());
    if (text.size() > UIHandleDigits::kMaxDigits) return;  // the pad is full
    // The field's text can also be set from outside the pad, so the joined text may not be a
    // number.
    std::optional<std::int32_t> number = UIHandleDigits::Read(text);
    if (!number) {
        vel::Log::Warningf("{}: '{}' is not a number; the digit is ignored", Describe(), text);
        return;
    }
    // Reached only after the checks above, so a refused digit leaves the text, the number and
    // isClear as they were.
    Show(std::move(text));
    currentNumber = *number;
    isClear = false;
}

void UIHandleKeyboard::ClickDelete() {
    currentNumber = 0;
    isClear = true;
    Show("0");
}

void UIHandleKeyboard::ClickAccept() {
    if (success) success(currentNumber);
}

std::string UIHandleKeyboard::ShownText() const { return ifTextNumber ? ifTextNumber->text() : std::string(); }

void UIHandleKeyboard::Show(std::string text) {
    if (ifTextNumber) ifTextNumber->set_text(std::move(text));
}
