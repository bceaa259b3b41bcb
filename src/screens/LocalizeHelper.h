#pragma once
// A text that localizes itself when it starts and each time it is enabled again.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

enum class TextCaseComponent { None = 0, UpperCase = 1, LowerCase = 2, CamelCase = 3 };

template <> struct vel::EnumNames<TextCaseComponent> {
    static constexpr std::array<std::pair<std::string_view, TextCaseComponent>, 4> values{{
        {"None", TextCaseComponent::None},
        {"UpperCase", TextCaseComponent::UpperCase},
        {"LowerCase", TextCaseComponent::LowerCase},
        {"CamelCase", TextCaseComponent::CamelCase},
    }};
};

/// The string of a text component: how to read it and how to set it.
struct TextTarget {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
};

/// Finds the text component of a scene object, or nothing.
using TextTargetFinder = std::function<std::optional<TextTarget>(vel::GameObject&)>;

class LocalizeHelper : public vel::Component {
public:
    TextCaseComponent caseSelect = TextCaseComponent::None;
    /// May be empty: the text component's own text is then the key.
    std::string Key;
    std::string Category = "localize";

    /// How the current engine finds a scene object's text component; unset (or reset with an
    /// empty finder), the object's vel::Label is used.
    static void SetTextFinder(TextTargetFinder finder);
    /// Drives `target` instead of asking the finder; call before Start.
    void SetTextTarget(TextTarget target) { text_ = std::move(target); }

    void Start() override;
    void OnEnable() override;
    void Fields(vel::FieldVisitor& f) override;

    /// Looks the key up again and shows the text (what Start and re-enabling do).
    void Localize();

private:
    std::optional<TextTarget> text_;
    bool _mStarted = false;
};
