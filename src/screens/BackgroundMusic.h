#pragma once
// The game's one background music: a calm loop started when the game starts and kept across
// scenes, played through the music category so the music volume governs it.
namespace Korvel::Sound {

class BackgroundMusic {
public:
    static constexpr const char* kClipPath = "Sounds/Music/CalmLoop";
    /// The clip's own level, before the music volume.
    static constexpr float kVolume = 0.8f;
    static constexpr float kFadeInSeconds = 1;
    static constexpr float kFadeOutSeconds = 1;

    /// Starts the loop with a fade-in, unless it already plays (a second start-up in the run,
    /// after a language change, keeps it going). Returns the audio id, or 0 when the clip is missing.
    static int Play();
};

}  // namespace Korvel::Sound
