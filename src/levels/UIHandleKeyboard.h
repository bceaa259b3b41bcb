#pragma once
// A ten-key pad that types into an input field: the button at position i of `_buttons` types
// digit i. The first digit after start or after a delete replaces what the field shows; later
// ones are appended. At most nine digits; a further digit is ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

class UIHandleKeyboard : public vel::Component {
public:
    vel::Ref<vel::InputField> ifTextNumber;
    std::int32_t currentNumber = 0;
    /// Set by the owner; gets the number on accept.
    std::function<void(std::int32_t)> success;
    std::vector<vel::Ref<vel::Button>> _buttons;
    /// The next digit replaces the display instead of being appended.
    bool isClear = true;

    /// Shows the number and listens to every digit key. The field is made read-only: the keys are
    /// the only way to type into it.
    void Start() override;
    void OnDestroy() override;

    /// Types the digit of `button`; a button that is not one of the digit keys is ignored.
    void ClickButton(vel::Button* button);
    void ClickDelete();
    void ClickAccept();

    /// What the field shows ("" without a field).
    std::string ShownText() const;

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void Show(std::string text);
    void ListenToButtons();

    struct Listening {
        vel::Ref<vel::Button> button;
        vel::UiEvent<>::ListenerId id;
    };
    std::vector<Listening> listening_;
};
