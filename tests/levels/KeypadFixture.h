#pragma once
// The three keypads of tests/fixtures/toolkit/Keypads.json on one canvas, played with taps.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "platform/core/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiRect.h"
#include "support/EngineFixture.h"

namespace vel::test {

class KeypadTest : public EngineTest {
protected:
    KeypadTest() { engine().AddAssetRoot(VELMORA_TEST_FIXTURES); }

    /// Builds the pads and runs their first frame (they show their number when they start).
    GameObject& BuildPads() {
        pads_ = Instantiate("toolkit/Keypads");
        EXPECT_NE(pads_, nullptr);
        engine().RunFrames(1);
        return *pads_;
    }
    GameObject& At(std::string_view path) {
        Transform* t = pads_->transform().Find(path);
        if (!t) throw std::runtime_error("no object " + std::string(path) + " in the keypads");
        return t->gameObject();
    }
    template <class T> T& Get(std::string_view path) { return *At(path).GetComponent<T>(); }

    /// Taps the middle of each object in turn, as a player would.
    void Tap(std::initializer_list<std::string_view> paths) {
        ScriptedInput script;
        for (std::string_view p : paths) script.Tap(Centre(p));
        Play(std::move(script));
    }
    /// Digit keys "<pad>/Key<d>" for every character of `digits`.
    void TapDigits(std::string_view pad, std::string_view digits) {
        ScriptedInput script;
        for (char d : digits) script.Tap(Centre(std::string(pad) + "/Key" + d));
        Play(std::move(script));
    }
    /// Taps a field, erases what it shows with Backspace, types `text` and ends the edit with Return.
    void Edit(std::string_view field, const std::string& text) {
        ScriptedInput script;
        script.Tap(Centre(field));
        std::size_t shown = At(field).GetComponent<InputField>()->text().size();
        for (std::size_t i = 0; i < shown; ++i) script.Key(KeyCode::Backspace);
        Play(std::move(script.Type(text).Key(KeyCode::Return)));
    }
    void Play(ScriptedInput script) {
        auto shared = std::make_shared<ScriptedInput>(std::move(script));
        int frames = static_cast<int>(shared->remaining()) + 1;
        engine().input().Play(shared);
        engine().RunFrames(frames);
    }

private:
    Vector2 Centre(std::string_view path) {
        Rect r = At(path).GetComponent<UiRect>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    GameObject* pads_ = nullptr;
};

}  // namespace vel::test
