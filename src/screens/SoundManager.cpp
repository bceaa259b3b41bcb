/*
 * Plays sounds through shared Audio objects that move between one map per category and a common
 * pool. A play call ends in PlayAudio, which has PrepareAudio put an object into its category map
 * and then starts it. Update steps the live objects and parks finished ones; PrepareAudio or
 * Unpool can bring a parked one back, and TakeSource hands its freed voice to another. A scene
 * load discards activated objects that are not persistent. The maps, volumes and table cache sit
 * in per-engine statics, so the static methods work on the same state as the component.
 */
#include "screens/SoundManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/LoadResourcesController.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/scene/AudioSystem.h"

VEL_REGISTER_COMPONENT(Korvel::Sound::SoundManager);

namespace Korvel::Sound {
namespace {

struct SoundManagerStatics {
    AudioMap musicAudio;
    AudioMap soundsAudio;
    AudioMap UISoundsAudio;
    AudioMap audioPool;
    std::map<SoundName, SoundElement> soundDict;
    bool initialized = false;
    float GlobalVolume = 1;
    float GlobalMusicVolume = 1;
    float GlobalSoundsVolume = 1;
    float GlobalUISoundsVolume = 1;
    // Below the stored music volume while a screen wants the music quieter; never stored.
    float MusicDucking = 1;
    // Set at set-up; no operation consults them.
    bool IgnoreDuplicateMusic = false;
    bool IgnoreDuplicateSounds = false;
    bool IgnoreDuplicateUISounds = false;
};

SoundManagerStatics& S() { return vel::Engine::Current().Static<SoundManagerStatics>(); }

constexpr std::array kCategories{AudioType::Music, AudioType::Sound, AudioType::UISound};

}  // namespace

// --- what the game calls ---

void SoundManager::PlaySound(SoundName soundName) {
    if (!Instance()) return;
    const SoundElement* row = FindSoundElement(soundName);
    if (!row) return;
    // A missing clip gives an error line naming its path, and the row then plays nothing like any null clip.
    AudioClipPtr clip = vel::AudioSystem::Current().LoadClip(row->clip.path);
    // The fade, loop and persist settings of a row count for music alone; the other two categories
    // take just its volume.
    switch (row->audioType) {
        case AudioType::Music:
            PlayMusic(clip, row->volume, row->loop, row->persist, row->fadeInSeconds, row->fadeOutSeconds);
            break;
        case AudioType::Sound:
            PlaySound(clip, row->volume);
            break;
        case AudioType::UISound:
            // Interface rows sound like effect rows, in their own category.
            PlayAudio(AudioType::UISound, clip, row->volume, false, false, 0, 0, -1, nullptr);
            break;
    }
}

// 1.0f selects the volume overload; a plain 1 converts equally well to bool and float and would
// not compile.
void SoundManager::PlaySound(AudioClipPtr clip) { PlaySound(std::move(clip), 1.0f); }

void SoundManager::PlaySound(AudioClipPtr clip, bool loop) {
    PlayAudio(AudioType::Sound, std::move(clip), 1, loop, false, 0, 0, -1, nullptr);
}

void SoundManager::PlaySound(AudioClipPtr clip, float volume) {
    PlayAudio(AudioType::Sound, std::move(clip), volume, false, false, 0, 0, -1, nullptr);
}

void SoundManager::StopAllSounds() { StopAllAudio(AudioType::Sound, -1); }

// --- what those are made of ---

int SoundManager::PlayMusic(AudioClipPtr clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds) {
    return PlayAudio(AudioType::Music, std::move(clip), volume, loop, persist, fadeInSeconds, fadeOutSeconds, -1,
                     nullptr);
}

int SoundManager::PlayAudio(AudioType audioType, AudioClipPtr clip, float volume, bool loop, bool persist,
                            float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
                            vel::Transform* sourceTransform) {
    int id = PrepareAudio(audioType, std::move(clip), volume, loop, persist, fadeInSeconds, fadeOutSeconds,
                          currentMusicfadeOutSeconds, sourceTransform);
    if (id < 0) return id;
    // The prepared object is already in the music map, so this stop reaches it as well; Play
    // therefore has to come afterwards.
    if (audioType == AudioType::Music) StopAllMusic(currentMusicfadeOutSeconds);
    Audio* audio = GetAudio(id);
    audio->IsBasicAudio = false;
    audio->Play();
    return id;
}

int SoundManager::PrepareAudio(AudioType audioType, AudioClipPtr clip, float volume, bool loop, bool persist,
                               float fadeInSeconds, float fadeOutSeconds, float /*currentMusicfadeOutSeconds*/,
                               vel::Transform* sourceTransform) {
    if (!Instance()) return -1;
    // A null clip is logged but not refused: it still gets an object and an id.
    if (!clip) vel::Log::Error("Sound: the audio clip to play is null");
    AudioMap& map = AudioMapOf(audioType);
    // An object that already exists for the clip is reused if its IsIgnoreDuplicateAudio is set.
    // Otherwise a further object is made, and the same clip can sound twice at once.
    std::shared_ptr<Audio> audio = FindAudio(audioType, true, clip);
    if (audio && audio->IsIgnoreDuplicateAudio) {
        // Parked objects come back to their category: an object is in its map or in the pool.
        S().audioPool.erase(audio->AudioID);
        map[audio->AudioID] = audio;
        audio->Init(audioType, std::move(clip), loop, persist, volume, fadeInSeconds, fadeOutSeconds,
                    sourceTransform);
        return audio->AudioID;
    }
    audio = std::make_shared<Audio>(audioType, std::move(clip), loop, persist, volume, fadeInSeconds, fadeOutSeconds,
                                    sourceTransform);
    map[audio->AudioID] = audio;
    return audio->AudioID;
}

Audio* SoundManager::GetAudio(int audioID) {
    for (AudioType type : kCategories) {
        AudioMap& map = AudioMapOf(type);
        if (auto it = map.find(audioID); it != map.end()) return it->second.get();
    }
    if (auto it = audioPool().find(audioID); it != audioPool().end()) return it->second.get();
    return nullptr;
}

Audio* SoundManager::GetAudio(AudioType audioType, bool usePool, const AudioClipPtr& audioClip) {
    return FindAudio(audioType, usePool, audioClip).get();
}

std::shared_ptr<Audio> SoundManager::FindAudio(AudioType audioType, bool usePool, const AudioClipPtr& audioClip) {
    for (const auto& [id, audio] : AudioMapOf(audioType))
        if (audio->Clip == audioClip) return audio;
    if (!usePool) return nullptr;
    // The pool mixes categories, so the type must match too; otherwise an effect could take over a
    // parked music object with the same clip.
    for (const auto& [id, audio] : audioPool())
        if (audio->Type == audioType && audio->Clip == audioClip) return audio;
    return nullptr;
}

void SoundManager::StopAllMusic(float fadeOutSeconds) { StopAllAudio(AudioType::Music, fadeOutSeconds); }

// The default of -1 leaves the objects' own fade-out times in place. Objects stay in the map here;
// Drain moves them to the pool once they have stopped playing, which lets a fade-out finish.
void SoundManager::StopAllAudio(AudioType audioType, float fadeOutSeconds) {
    for (const auto& [id, audio] : AudioMapOf(audioType)) {
        if (fadeOutSeconds > 0) audio->FadeOutSeconds = fadeOutSeconds;
        audio->Stop();
    }
}

// --- state ---

AudioMap& SoundManager::musicAudio() { return S().musicAudio; }
AudioMap& SoundManager::soundsAudio() { return S().soundsAudio; }
AudioMap& SoundManager::UISoundsAudio() { return S().UISoundsAudio; }
AudioMap& SoundManager::audioPool() { return S().audioPool; }

AudioMap& SoundManager::AudioMapOf(AudioType audioType) {
    switch (audioType) {
        case AudioType::Music: return musicAudio();
        case AudioType::Sound: return soundsAudio();
        case AudioType::UISound: return UISoundsAudio();
    }
    return soundsAudio();
}

float SoundManager::GlobalVolume() { return S().GlobalVolume; }
float SoundManager::GlobalMusicVolume() { return S().GlobalMusicVolume; }
float SoundManager::GlobalSoundsVolume() { return S().GlobalSoundsVolume; }
float SoundManager::GlobalUISoundsVolume() { return S().GlobalUISoundsVolume; }

void SoundManager::SetGlobalMusicVolume(float volume) {
    SetCategoryVolume(AudioType::Music, S().GlobalMusicVolume, volume, "VolumeMusic");
}

void SoundManager::SetGlobalSoundsVolume(float volume) {
    SetCategoryVolume(AudioType::Sound, S().GlobalSoundsVolume, volume, "VolumeSoundFx");
}

// `factor` refers to the category's field in the statics, so the assignment must come before
// ApplyCategoryVolume, which reads it back through CategoryVolume. A volume of 1.4 is stored as 1;
// NaN and infinity are refused before the clamp, as std::clamp would pass NaN on.
bool SoundManager::SetCategoryVolume(AudioType audioType, float& factor, float volume, const char* key) {
    if (!std::isfinite(volume)) {
        vel::Log::Errorf("Sound: {} {} is not a number; the volume stays {}", key, volume, factor);
        return false;
    }
    factor = std::clamp(volume, 0.0f, 1.0f);
    vel::PlayerPrefs::SetFloat(key, factor);
    ApplyCategoryVolume(audioType);
    return true;
}

void SoundManager::ApplyCategoryVolume(AudioType audioType) {
    // Fades go on from where they are; only the category factor of each live voice changes.
    for (const auto& [id, audio] : AudioMapOf(audioType)) {
        vel::AudioSource* source = audio->AudioSource();
        if (!source) continue;
        // The object's own volume times the category factor times the global one: 0.5 with a music
        // volume of 0.8, ducking of 0.5 and a global volume of 1 gives 0.2.
        source->volume = audio->Volume * CategoryVolume(audioType) * GlobalVolume();
        source->ApplyVolume();
    }
}

float SoundManager::MusicDucking() { return S().MusicDucking; }

void SoundManager::SetMusicDucking(float factor) {
    if (!std::isfinite(factor)) {
        vel::Log::Errorf("Sound: music ducking {} is not a number; it stays {}", factor, S().MusicDucking);
        return;
    }
    S().MusicDucking = std::clamp(factor, 0.0f, 1.0f);
    ApplyCategoryVolume(AudioType::Music);
}

float SoundManager::CategoryVolume(AudioType audioType) {
    switch (audioType) {
        case AudioType::Music: return GlobalMusicVolume() * S().MusicDucking;
        case AudioType::Sound: return GlobalSoundsVolume();
        case AudioType::UISound: return GlobalUISoundsVolume();
    }
    return 1;
}

// Keeps a damaged preference from reaching the voices: 1.7 becomes 1, -0.2 becomes 0 and NaN
// becomes 1.
float SoundManager::VolumeFromPreference(float stored) {
    if (!std::isfinite(stored)) return 1;
    return std::clamp(stored, 0.0f, 1.0f);
}

// Copies the shared pointer into the category map before erasing the pool entry, so at least one
// owner remains and `audio` stays valid throughout.
bool SoundManager::Unpool(Audio& audio) {
    AudioMap& pool = audioPool();
    auto it = pool.find(audio.AudioID);
    if (it == pool.end()) return false;
    AudioMapOf(audio.Type)[audio.AudioID] = it->second;
    pool.erase(it);
    audio.Pooled = false;
    return true;
}

vel::AudioSource& SoundManager::TakeSource() {
    vel::GameObject& object = Instance()->gameObject();
    auto heldByLive = [](const vel::AudioSource* source) {
        for (AudioType type : kCategories)
            for (const auto& [id, audio] : AudioMapOf(type))
                if (audio->AudioSource() == source) return true;
        return false;
    };
    for (vel::AudioSource* source : object.GetComponents<vel::AudioSource>()) {
        // Being disabled is not enough: a live object may still hold a disabled voice, and taking
        // it would put two objects on one source.
        if (source->enabled() || heldByLive(source)) continue;
        // A parked object gives its voice up and takes another when it plays again.
        for (const auto& [id, audio] : audioPool())
            if (audio->AudioSource() == source) audio->ReleaseSource();
        return *source;
    }
    auto& made = object.AddComponent<vel::AudioSource>();
    made.playOnAwake = false;
    return made;
}

// --- life cycle ---

void SoundManager::Awake() { Init(); }

// The flag lives in the statics, so a later Awake in the same engine returns early and leaves the
// maps and volumes as they are.
void SoundManager::Init() {
    SoundManagerStatics& s = S();
    if (s.initialized) return;
    s.initialized = true;
    s.musicAudio.clear();
    s.soundsAudio.clear();
    s.UISoundsAudio.clear();
    s.audioPool.clear();
    s.GlobalVolume = 1;
    s.GlobalMusicVolume = VolumeFromPreference(vel::PlayerPrefs::GetFloat("VolumeMusic", 1));
    s.GlobalSoundsVolume = VolumeFromPreference(vel::PlayerPrefs::GetFloat("VolumeSoundFx", 1));
    s.GlobalUISoundsVolume = 1;
    s.IgnoreDuplicateMusic = false;
    s.IgnoreDuplicateSounds = false;
    s.IgnoreDuplicateUISounds = false;
    // The voices are components of this object, so it has to survive a scene change for persistent
    // audio to carry on.
    engine().DontDestroyOnLoad(gameObject());
}

// Pairs with OnDisable, which needs the stored id to unsubscribe; without that, enabling again
// would add a second subscription.
void SoundManager::OnEnable() {
    sceneLoadedHandler_ = vel::SceneManager::sceneLoaded().Add(
        vel::Ref<vel::Component>(this), [this](const vel::Scene& scene) { OnSceneLoaded(scene); });
}

void SoundManager::OnDisable() {
    vel::SceneManager::sceneLoaded().Remove(sceneLoadedHandler_);
    sceneLoadedHandler_ = 0;
}

// Unscaled time keeps fades moving while the game clock is slowed or stopped.
void SoundManager::Update() {
    float dt = engine().time().unscaledDeltaTime;
    for (AudioType type : kCategories) Drain(AudioMapOf(type), dt);
}

// Steps the live objects of one category and then parks those that have ended. A paused object is
// not playing either, so Paused is checked to keep it in its map, ready to resume.
void SoundManager::Drain(AudioMap& map, float unscaledDeltaTime) {
    std::vector<std::shared_ptr<Audio>> finished;
    for (const auto& [id, audio] : map) {
        audio->Update(unscaledDeltaTime, CategoryVolume(audio->Type), GlobalVolume());
        if (!audio->IsPlaying && !audio->Paused) finished.push_back(audio);
    }
    // Parked after the walk: the map is never changed while it is walked.
    for (const auto& audio : finished) {
        // A disabled source is what TakeSource looks for, so this frees the voice for other sounds
        // while the parked object still refers to it.
        if (vel::AudioSource* source = audio->AudioSource()) source->set_enabled(false);
        audio->Pooled = true;
        audioPool()[audio->AudioID] = audio;
        map.erase(audio->AudioID);
    }
}

// Ids are gathered first because erasing an entry during the walk would invalidate the iterator.
// Objects not yet activated are kept, as are those marked Persist; the pool is cleared by the same
// rule as the live maps.
void SoundManager::OnSceneLoaded(const vel::Scene& /*scene*/) {
    auto drop = [](AudioMap& map) {
        std::vector<int> dropped;
        for (const auto& [id, audio] : map)
            if (!audio->Persist && audio->Activated) dropped.push_back(id);
        for (int id : dropped) {
            map[id]->DestroySource();
            map.erase(id);
        }
    };
    for (AudioType type : kCategories) drop(AudioMapOf(type));
    drop(audioPool());
}

// Looks in the cache, then in the table, where the first row with the name wins. The returned
// pointer refers to the cached copy, and std::map keeps its elements in place, so it stays valid
// after `table` is released and further rows are cached. A name without a row is not remembered,
// so asking again searches the table again.
const SoundElement* SoundManager::FindSoundElement(SoundName soundName) {
    auto& cache = S().soundDict;
    if (auto it = cache.find(soundName); it != cache.end()) return &it->second;
    std::shared_ptr<SoundData> table = LoadResourcesController::Instance().LoadSoundData();
    if (!table) {
        vel::Log::Error("Sound: the sound table Configuration/SoundData is missing or unreadable");
        return nullptr;
    }
    for (const SoundElement& row : table->soundElements)
        if (row.soundName == soundName) return &cache.emplace(soundName, row).first->second;
    return nullptr;
}

}  // namespace Korvel::Sound
