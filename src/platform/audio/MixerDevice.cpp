/*
 * Plays clips through SDL_mixer, giving each voice a mixer channel of its own. Play converts the
 * clip to the device's format, takes a free channel and records the voice in both voices_ and
 * channelVoice_; Release removes it from both, so the two stay in step. A sound that ends by
 * itself leaves its entries behind until Advance or FreeChannel reclaims them, which is why
 * queries also ask the mixer whether the channel still plays. Unpitched chunks are cached per clip
 * and shared between voices.
 */
#include "platform/audio/MixerDevice.h"

#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "platform/audio/VoiceRules.h"
#include "platform/core/SharedLibrary.h"

namespace vel {
namespace {

// Sizes both the mixer's channels at opening and channelVoice_; the two must match, since channel
// numbers index that vector.
constexpr int kFirstChannels = 16;

// SDL_mixer is opened with the first mixer (the window's), so that a headless run, a test or
// --help never maps it and the codec libraries it brings (a dozen shared objects).
struct MixerApi {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_SetPanning) SetPanning = nullptr;
    std::string error;  ///< why the library cannot be used; empty when it can
};

// Loads the library on the first call and keeps the outcome, success or failure, for the rest of
// the process.
const MixerApi& Mixer() {
    static const MixerApi api = [] {
        MixerApi a;
        SharedLibrary library("libSDL2_mixer-2.0.so.0");
        library.Resolve("Mix_OpenAudio", a.OpenAudio)
            .Resolve("Mix_CloseAudio", a.CloseAudio)
            .Resolve("Mix_QuerySpec", a.QuerySpec)
            .Resolve("Mix_AllocateChannels", a.AllocateChannels)
            .Resolve("Mix_QuickLoad_RAW", a.QuickLoad_RAW)
            .Resolve("Mix_FreeChunk", a.FreeChunk)
            .Resolve("Mix_PlayChannelTimed", a.PlayChannelTimed)
            .Resolve("Mix_HaltChannel", a.HaltChannel)
            .Resolve("Mix_Playing", a.Playing)
            .Resolve("Mix_Volume", a.Volume)
            .Resolve("Mix_Pause", a.Pause)
            .Resolve("Mix_Resume", a.Resume)
            .Resolve("Mix_SetPanning", a.SetPanning);
        // One missing function discards the whole table, so callers find either a full set of
        // pointers or none with error set. Open checks error before it calls through any of them.
        if (!library.ok()) a = MixerApi{.error = library.error()};
        return a;
    }();
    return api;
}

// Leaves the audio subsystem shut down on failure, so that a second try starts it again and can
// pick another driver.
bool TryOpenAudio(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Asks for 16-bit stereo in buffers of 1024 frames, about 23 ms at 44100 Hz.
    if (Mixer().OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        // Copied before the subsystem quits, since later SDL calls may replace the error text.
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Maps 0..1 onto SDL_mixer's 0..128, so 0.5 becomes 64.
int ToMixVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

// Balance, not constant power: the centre plays both sides at full level.
void ApplyPan(int channel, float pan) {
    // Only the side away from the pan gets quieter: pan 0.5 gives left 128 and right 255, pan -1
    // gives left 255 and right 0.
    auto side = [](float v) { return static_cast<Uint8>(std::lround(std::min(1.0f, v) * 255)); };
    Mixer().SetPanning(channel, side(1 - pan), side(1 + pan));
}

}  // namespace

// The converted samples and the mixer's chunk over them; freeing the chunk halts its channels
// before the samples go.
struct MixerDevice::Chunk {
    std::vector<std::uint8_t> data;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mixer().FreeChunk(chunk);
    }
};

std::unique_ptr<MixerDevice> MixerDevice::Open() {
    if (const std::string& error = Mixer().error; !error.empty()) throw AudioDeviceError("Audio: the mixer library " + error);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The mixer's channels are global to the process, so a second device would fight over them
    // with the first.
    if (Mixer().QuerySpec(&rate, &format, &channels)) throw AudioDeviceError("Audio: the mixer is already open");
    std::string error;
    if (!TryOpenAudio(error)) {
        Log::Warningf("Audio: no sound output ({}); playing silently on the dummy driver", error);
        // The environment's driver choice outranks a plain hint, so the fallback overrides it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool opened = TryOpenAudio(error);
        // Undone before the result is checked, so the override does not outlive this attempt on
        // either path.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) throw AudioDeviceError(fmt::format("Audio: cannot open even the dummy driver: {}", error));
    }
    // The opened device may differ from what was asked for, so the actual format is read back and
    // becomes the target of MakeChunk's conversions.
    Mixer().QuerySpec(&rate, &format, &channels);
    Mixer().AllocateChannels(kFirstChannels);
    return std::unique_ptr<MixerDevice>(new MixerDevice({format, channels, rate}));
}

MixerDevice::MixerDevice(PcmFormat device) : device_(device), channelVoice_(kFirstChannels) {}

// Order matters: playback halts first, then both maps drop their chunks while the mixer is still
// open to free them, and only then is it closed. The last call balances the init in TryOpenAudio.
MixerDevice::~MixerDevice() {
    Mixer().HaltChannel(-1);
    voices_.clear();
    cache_.clear();
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::shared_ptr<MixerDevice::Chunk> MixerDevice::MakeChunk(const AudioClip& clip, float pitch) const {
    // Declared outside the branch because samples may point into it until ConvertPcm has copied
    // the data.
    std::vector<float> pitched;
    std::span<const float> samples = clip.samples();
    if (pitch != 1) {
        pitched = ResampleForPitch(samples, clip.channels(), pitch);
        samples = pitched;
    }
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size_bytes());
    auto chunk = std::make_shared<Chunk>();
    chunk->data = ConvertPcm(bytes, {AUDIO_F32SYS, clip.channels(), AudioClip::kSampleRate}, device_, clip.name());
    // A chunk without a mixer chunk stands for an empty clip; Play recognises it by the null
    // pointer.
    if (chunk->data.empty()) return chunk;
    // The mixer borrows these bytes rather than copying them, so data must not be resized or
    // released while the chunk exists.
    chunk->chunk = Mixer().QuickLoad_RAW(chunk->data.data(), static_cast<Uint32>(chunk->data.size()));
    if (!chunk->chunk) throw AudioClipError(fmt::format("{}: the mixer refused its samples: {}", clip.name(), Mix_GetError()));
    return chunk;
}

std::shared_ptr<MixerDevice::Chunk> MixerDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    // Pitched chunks are one-offs; the plain one is kept while the clip lives.
    if (pitch != 1) return MakeChunk(*clip, pitch);
    auto it = cache_.find(clip.get());
    // The key is a bare address, which a new clip can reuse after an old one dies. Comparing the
    // locked weak pointer keeps the new clip from getting the old one's samples.
    if (it != cache_.end() && it->second.clip.lock() == clip) return it->second.chunk;
    auto chunk = MakeChunk(*clip, 1);
    cache_[clip.get()] = CachedChunk{clip, chunk};
    return chunk;
}

bool MixerDevice::ChannelPlays(const Voice& v, VoiceId id) const {
    // Both halves are needed: the channel must still belong to this id, and the mixer must not
    // have finished it. A paused channel counts as playing.
    return channelVoice_[static_cast<std::size_t>(v.channel)] == id && Mixer().Playing(v.channel) != 0;
}

void MixerDevice::Release(int channel) {
    auto& owner = channelVoice_[static_cast<std::size_t>(channel)];
    if (owner) voices_.erase(owner);
    owner = {};
}

// Returns the first channel that is unowned or has finished, clearing its old voice. When all are
// busy the count doubles, so with 16 in use it grows to 32 and returns 16; no playing voice is cut
// off.
int MixerDevice::FreeChannel() {
    for (std::size_t c = 0; c < channelVoice_.size(); ++c) {
        if (channelVoice_[c] && Mixer().Playing(static_cast<int>(c))) continue;
        Release(static_cast<int>(c));
        return static_cast<int>(c);
    }
    int first = static_cast<int>(channelVoice_.size());
    channelVoice_.resize(channelVoice_.size() * 2);
    Mixer().AllocateChannels(static_cast<int>(channelVoice_.size()));
    return first;
}

VoiceId MixerDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, float pitch, float pan) {
    if (!CanPlay(clip.get(), pitch)) return {};
    std::shared_ptr<Chunk> chunk;
    try {
        chunk = ChunkFor(clip, pitch);
    } catch (const AudioClipError& e) {
        Log::Exception(e, "Audio: Play");
        return {};
    }
    // From here on an id is returned even if nothing is heard. It is in neither table in that
    // case, so IsPlaying reports false for it.
    VoiceId id{nextId_++};
    if (!chunk->chunk) return id;  // an empty clip: nothing to hear, already over
    int channel = FreeChannel();
    Voice voice{std::move(clip), std::move(chunk), channel, VoiceState{ClampVolume(volume), ClampPan(pan), pitch, loop, false}};
    // Volume and pan are set before the start, so the first samples do not sound with the
    // channel's previous settings.
    Mixer().Volume(channel, ToMixVolume(voice.state.volume));
    ApplyPan(channel, voice.state.pan);
    // Loops of -1 repeat forever and 0 plays once; the final -1 sets no time limit.
    if (Mixer().PlayChannelTimed(channel, voice.chunk->chunk, loop ? -1 : 0, -1) < 0) {
        Log::Errorf("Audio: cannot play {}: {}", voice.clip->name(), Mix_GetError());
        return id;
    }
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    voices_[id] = std::move(voice);
    return id;
}

void MixerDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    int channel = it->second.channel;
    if (channelVoice_[static_cast<std::size_t>(channel)] == voice) Mixer().HaltChannel(channel);
    Release(channel);
}

bool MixerDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && ChannelPlays(it->second, voice);
}

void MixerDevice::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.state.volume = ClampVolume(volume);
    Mixer().Volume(it->second.channel, ToMixVolume(volume));
}

void MixerDevice::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    // A voice that has ended but is not yet reclaimed is ignored here too.
    if (it == voices_.end() || !ChannelPlays(it->second, voice)) return;
    it->second.state.paused = paused;
    if (paused) Mixer().Pause(it->second.channel);
    else Mixer().Resume(it->second.channel);
}

std::optional<VoiceState> MixerDevice::State(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !ChannelPlays(it->second, voice)) return std::nullopt;
    return it->second.state;
}

void MixerDevice::Advance(double) {
    // Finished voices go first because they hold their clips alive; once the last owner is gone,
    // the cache sweep below can drop that clip's chunk in the same call.
    for (std::size_t c = 0; c < channelVoice_.size(); ++c)
        if (channelVoice_[c] && !Mixer().Playing(static_cast<int>(c))) Release(static_cast<int>(c));
    std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });
}

}  // namespace vel
