/*
 * Turns queued pointer, key and text events into the state one frame can query, and builds scripts
 * that feed the same queue. BeginFrame first lets a playing script add its next step, then clears
 * last frame's edges and drains the queue in order. The builder methods append steps to a script,
 * and Feed later removes them one at a time.
 */
#include "platform/core/Input.h"

#include "platform/core/Engine.h"

namespace vel {

Input& Input::current() { return Engine::Current().input(); }

void Input::Play(std::shared_ptr<ScriptedInput> script) { script_ = std::move(script); }

void Input::BeginFrame() {
    if (script_) {
        script_->Feed(*this);
        // Dropping the script after its last step loses nothing, since Feed has already copied the
        // events into the queue.
        if (script_->done()) script_.reset();
    }
    if (up_) held_ = false;
    down_ = up_ = false;
    // Presses are merged into the held set before releases are taken out, so a key pressed and
    // released within one frame does not stay held in the next.
    for (KeyCode k : keysDown_) keysHeld_.insert(k);
    for (KeyCode k : keysUp_) keysHeld_.erase(k);
    keysDown_.clear();
    keysUp_.clear();
    text_.clear();
    while (!queue_.empty()) {
        InputEvent e = std::move(queue_.front());
        queue_.pop_front();
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                if (up_) {  // a second press in one frame waits for the next
                    // Put back at the front and stop, so this press and everything queued behind
                    // it keep their order. Down, up, down therefore gives a full click now and a
                    // new press next frame.
                    queue_.push_front(std::move(e));
                    return;
                }
                position_ = e.position;
                down_ = true;
                held_ = true;
                break;
            case InputEvent::Type::PointerMove: position_ = e.position; break;
            case InputEvent::Type::PointerUp:
                position_ = e.position;
                // A release with no press before it moves the pointer but reports no up edge.
                if (held_ || down_) up_ = true;
                held_ = false;
                break;
            case InputEvent::Type::KeyDown: keysDown_.insert(e.key); break;
            case InputEvent::Type::KeyUp: keysUp_.insert(e.key); keysHeld_.erase(e.key); break;
            case InputEvent::Type::Text: text_ += e.text; break;
        }
    }
}

namespace {
InputEvent Pointer(InputEvent::Type type, Vector2 p) { return InputEvent{type, p, KeyCode::None, {}}; }
}  // namespace

ScriptedInput& ScriptedInput::Press(Vector2 screen) {
    lastPosition_ = screen;
    steps_.push_back({Pointer(InputEvent::Type::PointerDown, screen)});
    return *this;
}

ScriptedInput& ScriptedInput::Move(Vector2 screen) {
    lastPosition_ = screen;
    steps_.push_back({Pointer(InputEvent::Type::PointerMove, screen)});
    return *this;
}

ScriptedInput& ScriptedInput::Release() {
    steps_.push_back({InputEvent{InputEvent::Type::PointerUp, lastPosition_, KeyCode::None, {}}});
    return *this;
}

ScriptedInput& ScriptedInput::Release(Vector2 screen) {
    steps_.push_back({Pointer(InputEvent::Type::PointerUp, screen)});
    return *this;
}

// Takes two steps, so the key is down in one frame and up in the next.
ScriptedInput& ScriptedInput::Key(KeyCode key) {
    steps_.push_back({InputEvent{InputEvent::Type::KeyDown, {}, key, {}}});
    steps_.push_back({InputEvent{InputEvent::Type::KeyUp, {}, key, {}}});
    return *this;
}

ScriptedInput& ScriptedInput::Type(std::string text) {
    steps_.push_back({InputEvent{InputEvent::Type::Text, {}, KeyCode::None, std::move(text)}});
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // An empty step uses up a frame without queuing anything.
    for (int i = 0; i < frames; ++i) steps_.push_back({});
    return *this;
}

ScriptedInput& ScriptedInput::Tap(Vector2 screen) {
    Press(screen);
    return Release(screen);
}

ScriptedInput& ScriptedInput::Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    // At least one move is made, which also avoids dividing by zero. With 10 frames the first move
    // is a tenth of the way, the last lands on the target, and the whole drag takes 12 steps.
    frames = std::max(1, frames);
    for (int i = 1; i <= frames; ++i) Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    return Release(to);
}

void ScriptedInput::Feed(Input& input) {
    if (steps_.empty()) return;
    for (auto& e : steps_.front()) input.Queue(e);
    steps_.pop_front();
}

}  // namespace vel
