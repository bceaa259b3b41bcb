#pragma once
// The game's sound service: plays clips in three categories (music, sound effects, interface
// sounds), fades them on real time, reuses one audio object per clip and category, parks finished
// ones in a pool and drops non-persistent audio when a scene is loaded. Reached through statics;
// the component lives on one persistent object made on first use.
#include <map>
#include <memory>

#include "data/AudioType.h"
#include "data/SoundElement.h"
#include "data/SoundName.h"
#include "frame/Singleton.h"
#include "platform/assets/SceneManager.h"
#include "screens/Audio.h"

namespace vel {
class Transform;
}

namespace Korvel::Sound {

/// Audio objects by id; the pool and a category map may share one object.
using AudioMap = std::map<int, std::shared_ptr<Audio>>;

class SoundManager : public Singleton<SoundManager> {
public:
    // --- what the game calls ---
    /// The sound table's row for `soundName`; nothing when the table has none.
    static void PlaySound(SoundName soundName);
    static void PlaySound(AudioClipPtr clip);
    static void PlaySound(AudioClipPtr clip, bool loop);
    static void PlaySound(AudioClipPtr clip, float volume);
    /// Every sound effect fades out with its own fade-out time.
    static void StopAllSounds();

    // --- what those are made of ---
    static int PlayMusic(AudioClipPtr clip, float volume, bool loop, bool persist, float fadeInSeconds,
                         float fadeOutSeconds);
    /// Prepares and starts the clip; music first stops the other music (with
    /// `currentMusicfadeOutSeconds` when above 0). Returns the audio id.
    static int PlayAudio(AudioType audioType, AudioClipPtr clip, float volume, bool loop, bool persist,
                         float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
                         vel::Transform* sourceTransform);
    /// The category's object for this clip, re-initialised, or a new one; not started.
    static int PrepareAudio(AudioType audioType, AudioClipPtr clip, float volume, bool loop, bool persist,
                            float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
                            vel::Transform* sourceTransform);
    /// Any category, then the pool; null when no object has this id. The pointer holds until the
    /// next frame step or scene load.
    static Audio* GetAudio(int audioID);
    /// The category's object for this clip (then the pool's, when `usePool`), or null.
    static Audio* GetAudio(AudioType audioType, bool usePool, const AudioClipPtr& audioClip);
    static void StopAllMusic(float fadeOutSeconds = -1);
    /// Stops every live object of the category; a fade above 0 replaces their fade-out times.
    static void StopAllAudio(AudioType audioType, float fadeOutSeconds = -1);

    // --- state ---
    static AudioMap& musicAudio();
    static AudioMap& soundsAudio();
    static AudioMap& UISoundsAudio();
    static AudioMap& audioPool();
    static AudioMap& AudioMapOf(AudioType audioType);
    static float GlobalVolume();
    static float GlobalMusicVolume();
    static float GlobalSoundsVolume();
    static float GlobalUISoundsVolume();
    /// Sets the category's factor (clamped to 0…1), stores it in "VolumeMusic" / "VolumeSoundFx"
    /// (saved to disk with the next preference save) and applies it to the voices already playing,
    /// in this frame. A value that is not a number is refused with an error and changes nothing.
    static void SetGlobalMusicVolume(float volume);
    static void SetGlobalSoundsVolume(float volume);
    /// A factor on the music under the stored music volume (clamped to 0…1; 1 by default), for a
    /// screen that lowers the music while it is open. Never stored; reaches playing voices at once.
    static void SetMusicDucking(float factor);
    static float MusicDucking();
    /// The factor of a category: its global volume (times the ducking, for music).
    static float CategoryVolume(AudioType audioType);
    /// A stored volume preference as a factor: clamped to 0…1, and 1 when it is not a number.
    static float VolumeFromPreference(float stored);

    // --- life cycle ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class Audio;
    /// Moves a parked object back into its category map; false when the pool no longer has it.
    static bool Unpool(Audio& audio);
    /// A disabled voice on the service's object that no live audio holds, or a new one.
    static vel::AudioSource& TakeSource();
    static std::shared_ptr<Audio> FindAudio(AudioType audioType, bool usePool, const AudioClipPtr& audioClip);

    void Init();
    void OnSceneLoaded(const vel::Scene& scene);
    static const SoundElement* FindSoundElement(SoundName soundName);
    static void Drain(AudioMap& map, float unscaledDeltaTime);
    static bool SetCategoryVolume(AudioType audioType, float& factor, float volume, const char* key);
    static void ApplyCategoryVolume(AudioType audioType);

    vel::SceneLoadedEvent::Id sceneLoadedHandler_ = 0;
};

}  // namespace Korvel::Sound
