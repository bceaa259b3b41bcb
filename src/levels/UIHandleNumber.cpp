/*
 * Keeps a number and an input field in step in both directions. The buttons change currentNumber
 * and rewrite the field through Show, while a finished edit is read from the field into
 * currentNumber. Accept passes the stored number, so typed text counts only once its edit has
 * ended.
 */
#include "levels/UIHandleNumber.h"

#include <fmt/format.h>

#include "levels/UIHandleDigits.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(UIHandleNumber);

void UIHandleNumber::Fields(vel::FieldVisitor& f) { f("ifTextNumber", ifTextNumber)("currentNumber", currentNumber); }

void UIHandleNumber::Methods(vel::MethodVisitor& m) {
    m("ClickIncrease", [this] { ClickIncrease(); });
    m("ClickDecrease", [this] { ClickDecrease(); });
    m("ClickDelete", [this] { ClickDelete(); });
    m("ClickAccept", [this] { ClickAccept(); });
}

void UIHandleNumber::Start() {
    Show();
    if (!ifTextNumber) {
        vel::Log::Errorf("{}: ifTextNumber is not set; the number is neither shown nor edited", Describe());
        return;
    }
    vel::Ref<UIHandleNumber> self(this);
    // Remembers the field actually subscribed to, so that OnDestroy removes the listener from it
    // even if ifTextNumber has been set to another field.
    listenedField_ = ifTextNumber;
    listener_ = ifTextNumber->onEndEdit.AddListener([self](const std::string& text) {
        if (self) self->OnEndEdit(text);
    });
}

void UIHandleNumber::OnDestroy() {
    if (listenedField_) listenedField_->onEndEdit.RemoveListener(listener_);
}

void UIHandleNumber::OnEndEdit(const std::string& text) {
    // The field keeps what was typed: "007" stores 7 and stays as it is until the next Show. Signs
    // are accepted, so "-5" stores -5.
    if (std::optional<std::int32_t> number = UIHandleDigits::Read(text)) {
        currentNumber = *number;
        return;
    }
    vel::Log::Warningf("{}: '{}' is not a whole number of at most {} digits; the number stays {}", Describe(), text,
                       UIHandleDigits::kMaxDigits, currentNumber);
    Show();
}

void UIHandleNumber::ClickIncrease() {
    // Stopping at the nine-digit maximum keeps the shown text readable by OnEndEdit.
    if (currentNumber >= UIHandleDigits::kMaxNumber) return;
    ++currentNumber;
    Show();
}

void UIHandleNumber::ClickDecrease() {
    // A negative number can come from typing; this button leaves it alone, while ClickIncrease
    // moves it up.
    if (currentNumber <= 0) return;
    --currentNumber;
    Show();
}

void UIHandleNumber::ClickDelete() {
    currentNumber = 0;
    Show();
}

void UIHandleNumber::ClickAccept() {
    if (success) success(currentNumber);
}

std::string UIHandleNumber::ShownText() const { return ifTextNumber ? ifTextNumber->text() : std::string(); }

void UIHandleNumber::Show() {
    if (ifTextNumber) ifTextNumber->set_text(fmt::format("{}", currentNumber));
}
