#pragma once
// A number in an input field with plus, minus, clear and accept buttons bound in the scene. The
// player may also type a number into the field; a text that is not a whole number of at most nine
// digits is refused and the field shows the number again.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/InputField.h"

class UIHandleNumber : public vel::Component {
public:
    vel::Ref<vel::InputField> ifTextNumber;
    std::int32_t currentNumber = 0;
    /// Set by the owner; gets the number on accept.
    std::function<void(std::int32_t)> success;

    /// Shows the number and reads every finished edit of the field.
    void Start() override;
    void OnDestroy() override;

    /// Adds 1, up to the nine-digit maximum.
    void ClickIncrease();
    /// Subtracts 1 while above 0.
    void ClickDecrease();
    void ClickDelete();
    void ClickAccept();
    /// An edit of the field ended with `text`.
    void OnEndEdit(const std::string& text);

    std::string ShownText() const;

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void Show();

    vel::Ref<vel::InputField> listenedField_;
    vel::UiEvent<const std::string&>::ListenerId listener_ = 0;
};
