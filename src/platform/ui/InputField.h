#pragma once
// A one-line text field. A click focuses it; while focused it takes the text typed (SDL text input)
// and Backspace; Return, or a press anywhere else, ends the edit and reports the text. It shows
// its text in `textComponent`, and `placeholder` while the text is empty.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiEvent.h"

namespace vel {

class Input;

enum class InputContentType {
    Standard,
    IntegerNumber,  ///< digits, and a minus sign first
    Password,       ///< any text, shown as '*'
};

class InputField : public Component, public PointerHandler {
public:
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    /// Most characters (code points) the field holds; 0 for no limit.
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    /// What a Password field shows for each character.
    std::string maskCharacter = "*";
    bool interactable = true;
    UiEvent<const std::string&> onValueChanged;
    /// The text, when an edit ends (Return, or focus lost).
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (cut to the limit); reports a change to onValueChanged.
    void set_text(std::string text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends the edit: onEndEdit gets the text.
    void DeactivateInputField();
    /// Applies this frame's typing (the UiSystem calls it for the focused field).
    void ProcessTyping(const Input& input);

    bool IsInteractable();
    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointer(EventTriggerType type, const PointerEventData& data) override;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    /// `typed` filtered by the content type and cut to what the limit leaves room for.
    std::string Accept(std::string_view typed) const;
    void Refresh();
    std::string Masked() const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace vel

template <> struct vel::EnumNames<vel::InputContentType> {
    static constexpr std::array<std::pair<std::string_view, vel::InputContentType>, 3> values{{
        {"Standard", vel::InputContentType::Standard},
        {"IntegerNumber", vel::InputContentType::IntegerNumber},
        {"Password", vel::InputContentType::Password},
    }};
};
