#pragma once
// The primary pointer and keys, as seen by one frame. Screen positions are pixels of the 720x1280
// reference screen with the origin at the bottom left. The window, touch and scripted input all
// feed the same queue, so a bot or a test plays exactly like a person.
#include <cstdint>
#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace vel {

enum class KeyCode {
    None, Space, Return, Escape, Backspace, Tab, Delete, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, F1, F2, F3, F4,
};

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text } type;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string text;
};

class ScriptedInput;

class Input {
public:
    static constexpr float kScreenWidth = 720;
    static constexpr float kScreenHeight = 1280;

    /// Thread-unsafe: called from the main thread by the window or a script, before the frame.
    void Queue(InputEvent event) { queue_.push_back(std::move(event)); }
    /// Applies queued events to this frame's state (the Input phase). A press and a release
    /// queued for the same frame are both seen: down and up in one frame.
    void BeginFrame();
    /// Plays a script, one step per frame, until it is done (replaces a script still playing).
    void Play(std::shared_ptr<ScriptedInput> script);
    bool playingScript() const { return script_ != nullptr; }

    bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
    bool GetMouseButton(int button = 0) const { return button == 0 && (held_ || down_); }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
    Vector3 mousePosition() const { return {position_.x, position_.y, 0}; }
    bool GetKeyDown(KeyCode key) const { return keysDown_.count(key) != 0; }
    bool GetKey(KeyCode key) const { return keysHeld_.count(key) != 0 || keysDown_.count(key) != 0; }
    bool GetKeyUp(KeyCode key) const { return keysUp_.count(key) != 0; }
    /// Text typed this frame (SDL text input), for input fields.
    const std::string& inputString() const { return text_; }
    int touchCount() const { return held_ || down_ ? 1 : 0; }

    /// Static view of the current engine's input, the way game scripts read it.
    static Input& current();

private:
    std::shared_ptr<ScriptedInput> script_;
    std::deque<InputEvent> queue_;
    bool down_ = false, held_ = false, up_ = false;
    Vector2 position_;
    std::set<KeyCode> keysDown_, keysHeld_, keysUp_;
    std::string text_;
};

/// Scripted input for tests and the autoplay bot: steps are played one per frame, in order.
class ScriptedInput {
public:
    ScriptedInput& Press(Vector2 screen);
    ScriptedInput& Move(Vector2 screen);
    ScriptedInput& Release();
    ScriptedInput& Release(Vector2 screen);
    ScriptedInput& Key(KeyCode key);
    ScriptedInput& Type(std::string text);
    ScriptedInput& Wait(int frames);
    /// Press, then release on the next frame.
    ScriptedInput& Tap(Vector2 screen);
    /// Press at `from`, move to `to` over `frames` frames, release there.
    ScriptedInput& Drag(Vector2 from, Vector2 to, int frames = 10);
    /// Hands this frame's events to `input`; call once per frame before Tick (or use PlayOn).
    void Feed(Input& input);
    bool done() const { return steps_.empty(); }
    std::size_t remaining() const { return steps_.size(); }

private:
    std::deque<std::vector<InputEvent>> steps_;
    Vector2 lastPosition_;
};

}  // namespace vel
