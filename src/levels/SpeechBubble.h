#pragma once
// A speech bubble of a level: its labels are drawn with the faces and line rules of the interface
// language each time the bubble is shown, so a bubble reads right in Thai, Japanese or Chinese
// whatever language the template was written in. The text itself comes from the label's
// LocalizeHelper key.
#include "platform/core/Component.h"

class SpeechBubble : public vel::Component {
public:
    void OnEnable() override;
    /// Sets every label below the bubble to the current interface language.
    void FollowLanguage();
};
