#pragma once
// The player's display choices: large text and calmer motion. Each is a plain preference read where
// it matters, so a change shows at once: labels re-lay out at their next draw, and the next fade,
// result mark or clapping hand follows the new choice.
class DisplayOptions {
public:
    static constexpr const char* kTextSizeLarge = "TextSizeLarge";
    static constexpr const char* kCalmMotion = "CalmMotion";
    /// Every label's font under large text, as a multiple of its normal size.
    static constexpr float kLargeTextScale = 1.25f;
    /// Each half of a screen fade under calmer motion.
    static constexpr float kCalmFadeSeconds = 0.15f;

    static bool LargeText();
    /// Stores the choice (written to disk with the next preference save) and re-lays out every label.
    static void SetLargeText(bool large);
    static bool CalmMotion();
    /// Stores the choice (written to disk with the next preference save).
    static void SetCalmMotion(bool calm);
    /// Hands the stored text size to the interface layer of the current engine (called at start-up).
    static void Apply();
};
