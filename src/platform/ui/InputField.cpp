/*
 * Holds one line of text and the focus state that decides whether typing reaches it. A click takes
 * the focus through the UiSystem; each frame's typing is then filtered, joined to the old text and
 * passed to set_text. Typing and code both change the text through that setter, which refreshes
 * the labels before it reports.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Input.h"
#include "platform/core/Registry.h"
#include "platform/text/Utf8.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::InputField);

namespace {
std::size_t CountCodePoints(std::string_view s) { return DecodeUtf8(s).size(); }
}  // namespace

void InputField::Fields(FieldVisitor& f) {
    f("text", text_)("textComponent", textComponent)("placeholder", placeholder);
    f("characterLimit", characterLimit)("contentType", contentType)("maskCharacter", maskCharacter);
    f("interactable", interactable);
    f("onValueChanged", onValueChanged)("onEndEdit", onEndEdit);
}

void InputField::Start() { Refresh(); }

void InputField::set_text(std::string text) {
    text = SanitizeUtf8(text);
    if (characterLimit > 0) {
        auto points = DecodeUtf8(text);
        // The cut falls on the first byte of a code point, so no character is split: with a limit
        // of 2, "éab" has its third code point at byte 3 and becomes "éa".
        if (points.size() > static_cast<std::size_t>(characterLimit)) text.resize(points[characterLimit].begin);
    }
    // Unchanged text ends here, so ProcessTyping can pass the text on every call without raising
    // onValueChanged.
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged.Invoke(Describe(), text_);
}

std::string InputField::Accept(std::string_view typed) const {
    std::string out;
    std::size_t count = CountCodePoints(text_);
    for (const CodePoint& cp : DecodeUtf8(typed)) {
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (cp.value < 0x20 || cp.value == 0x7f) continue;  // control characters are keys, not text
        if (contentType == InputContentType::IntegerNumber) {
            bool digit = cp.value >= '0' && cp.value <= '9';
            // A minus passes only as the first character of the whole field: after "5" it is
            // dropped, while an empty field takes "-4" whole.
            bool leadingMinus = cp.value == '-' && text_.empty() && out.empty();
            if (!digit && !leadingMinus) continue;
        }
        out.append(typed.substr(cp.begin, cp.end - cp.begin));
        ++count;
    }
    return out;
}

void InputField::ProcessTyping(const Input& input) {
    if (!focused_) return;
    std::string next = text_;
    next += Accept(input.inputString());
    // Backspace acts after this frame's typing: "ab" with "c" typed gives "abc" and then "ab",
    // which set_text sees as no change.
    if (input.GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        auto points = DecodeUtf8(next);
        next.resize(points.back().begin);
    }
    set_text(std::move(next));
    if (input.GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    UiSystem::Of(engine()).SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a listener that ends the edit again returns at once and
    // onEndEdit isn't sent twice.
    focused_ = false;
    UiSystem::Of(engine()).SetFocus(nullptr);
    onEndEdit.Invoke(Describe(), text_);
}

bool InputField::IsInteractable() { return interactable && GroupsAllowInteraction(gameObject()); }

bool InputField::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerClick || type == EventTriggerType::PointerDown;
}

void InputField::OnPointer(EventTriggerType type, const PointerEventData&) {
    if (type == EventTriggerType::PointerClick) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
    // Going away with its object: nobody is left to read the text.
    if (focused_) {
        focused_ = false;
        UiSystem::Of(engine()).SetFocus(nullptr);
    }
}

std::string InputField::Masked() const {
    std::string out;
    // One mask for each code point, not each byte: with the default mask "é1" shows as "**".
    for (std::size_t i = CountCodePoints(text_); i > 0; --i) out += maskCharacter;
    return out;
}

void InputField::Refresh() {
    if (Label* shown = textComponent.get())
        shown->text = contentType == InputContentType::Password ? Masked() : text_;
    if (Label* hint = placeholder.get()) hint->set_enabled(text_.empty());
}

}  // namespace vel
