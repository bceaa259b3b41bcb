/*
 * Collects digits as text and makes a number of them only on accept. Clicks arrive by name with an
 * argument or through ClickNumber, and both go to TypeDigit, which checks range and length before
 * appending. Leading zeros are kept, so "007" is shown as typed and accepted as 7.
 */
#include "levels/UIKeyBoard.h"

#include "levels/UIHandleDigits.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(UIKeyBoard);

void UIKeyBoard::Fields(vel::FieldVisitor& f) { f("textNumber", textNumber)("currentNumber", currentNumber); }

void UIKeyBoard::Methods(vel::MethodVisitor& m) {
    m("ClickNumber", [this](const vel::MethodArg& arg) {
        const auto* digit = std::get_if<std::int64_t>(&arg);
        if (!digit) {
            vel::Log::Errorf("{}: ClickNumber needs the key's digit as a whole-number argument, got '{}'", Describe(),
                             vel::ArgText(arg));
            return;
        }
        // Passed on at its full 64 bits so that the range check sees the real value; narrowed to
        // 32 bits first, 4294967301 would pass as 5.
        TypeDigit(*digit);
    });
    m("ClickDelete", [this] { ClickDelete(); });
    m("ClickAccept", [this] { ClickAccept(); });
}

void UIKeyBoard::ClickNumber(std::int32_t number) { TypeDigit(number); }

void UIKeyBoard::TypeDigit(std::int64_t number) {
    if (number < 0 || number > 9) {
        vel::Log::Errorf("{}: ClickNumber got {}; a key types one digit, 0 to 9", Describe(), number);
        return;
    }
    if (currentNumber.size() >= UIHandleDigits::kMaxDigits) return;  // the pad is full
    currentNumber += static_cast<char>('0' + number);
    Show();
}

void UIKeyBoard::ClickDelete() {
    // Leaves no text rather than "0", so ClickAccept does nothing until another digit is typed.
    currentNumber.clear();
    Show();
}

void UIKeyBoard::ClickAccept() {
    if (currentNumber.empty()) return;
    std::optional<std::int32_t> number = UIHandleDigits::Read(currentNumber);
    // TypeDigit builds only readable texts, but currentNumber is a public field that the template
    // can fill as well, so other text may stand here.
    if (!number) {
        vel::Log::Errorf("{}: currentNumber '{}' is not a number of at most {} digits; nothing accepted", Describe(),
                         currentNumber, UIHandleDigits::kMaxDigits);
        return;
    }
    if (onAccept) onAccept(*number);
}

void UIKeyBoard::Show() {
    if (textNumber) textNumber->text = currentNumber;
}
