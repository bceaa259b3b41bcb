#pragma once
// A ten-key pad that writes into a plain label; its buttons are bound in the scene with their
// digit as argument ("ClickNumber" with the argument {"int": 0} to 9). At most nine digits.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class UIKeyBoard : public vel::Component {
public:
    vel::Ref<vel::Label> textNumber;
    /// Set by the owner; gets the number on accept.
    std::function<void(std::int32_t)> onAccept;
    /// The digits typed so far.
    std::string currentNumber;

    /// Appends a digit (0 to 9); ignored once nine digits are typed.
    void ClickNumber(std::int32_t number);
    void ClickDelete();
    /// Hands the number to onAccept; nothing when no digit was typed. The digits stay.
    void ClickAccept();

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void TypeDigit(std::int64_t number);
    void Show();
};
