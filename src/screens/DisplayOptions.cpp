/*
 * Stores the player's display choices as 0 or 1 preferences, both off until set, and turns the
 * text choice into a label scale.
 */
#include "screens/DisplayOptions.h"

#include "platform/app/PlayerPrefs.h"
#include "platform/ui/UiSystem.h"

bool DisplayOptions::LargeText() { return vel::PlayerPrefs::GetInt(kTextSizeLarge, 0) != 0; }

void DisplayOptions::SetLargeText(bool large) {
    vel::PlayerPrefs::SetInt(kTextSizeLarge, large ? 1 : 0);
    // Apply reads the preference back, so the store comes first.
    Apply();
}

bool DisplayOptions::CalmMotion() { return vel::PlayerPrefs::GetInt(kCalmMotion, 0) != 0; }

void DisplayOptions::SetCalmMotion(bool calm) { vel::PlayerPrefs::SetInt(kCalmMotion, calm ? 1 : 0); }

void DisplayOptions::Apply() { vel::UiSystem::Current().labelTextScale = LargeText() ? kLargeTextScale : 1.0f; }
