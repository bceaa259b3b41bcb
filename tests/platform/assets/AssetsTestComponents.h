/*
 * Gives the asset tests one component with many kinds of field, and a smaller one for it to refer
 * to and call. Fields passes each member to a visitor under its JSON name, and Methods offers
 * callables that a MethodBinding finds by name. Hinge also notes in Awake what its references held
 * at that moment.
 */
#pragma once
// Small components for the asset tests, registered as AssetsTest.Hinge and AssetsTest.Lock.
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/MethodBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Methods.h"

namespace AssetsTest {

enum class Mood { Calm, Angry };

struct Step {
    std::string text;
    float delay = 1;
    void Fields(vel::FieldVisitor& f) { f("text", text); f("delay", delay); }
};

struct Lock : vel::Component {
    int pins = 0;
    std::vector<std::string> opened;  // arguments of every Open call
    void Fields(vel::FieldVisitor& f) override { f("pins", pins); }
    void Methods(vel::MethodVisitor& m) override {
        m("Open", [this](const vel::MethodArg& a) { opened.push_back(vel::ArgText(a)); });
        // Fails on purpose, so a test can check how a binding reports an exception from its
        // method.
        m("Jam", [] { throw std::runtime_error("jammed"); });
    }
};

struct Hinge : vel::Component {
    int code = 0;
    float speed = 1;
    bool locked = false;
    std::string label;
    Mood mood = Mood::Calm;
    vel::Vector2 size;
    vel::Color tint;
    vel::AssetPath spawn;
    vel::Ref<vel::GameObject> handle;
    vel::Ref<Lock> lock;
    vel::Ref<vel::GameObject> self;
    std::vector<vel::Ref<vel::GameObject>> parts;
    std::optional<int> hint;
    std::vector<Step> steps;
    std::vector<vel::MethodBinding> onOpen;

    // What Awake saw: references must already be resolved then.
    bool awakeSawHandle = false;
    bool awakeSawLock = false;
    // Stays -1 when Awake saw no lock, which keeps that case apart from a lock with 0 pins.
    int awakeLockPins = -1;

    void Awake() override {
        awakeSawHandle = handle.get() != nullptr;
        awakeSawLock = lock.get() != nullptr;
        if (lock) awakeLockPins = lock->pins;
    }
    // The awake members are left out, so neither a template nor a clone can fill them; only Awake
    // sets them.
    void Fields(vel::FieldVisitor& f) override {
        f("code", code); f("speed", speed); f("locked", locked); f("label", label); f("mood", mood);
        f("size", size); f("tint", tint); f("spawn", spawn); f("handle", handle); f("lock", lock);
        f("self", self); f("parts", parts); f("hint", hint); f("steps", steps); f("onOpen", onOpen);
    }
};

}  // namespace AssetsTest

template <> struct vel::EnumNames<AssetsTest::Mood> {
    static constexpr std::array<std::pair<std::string_view, AssetsTest::Mood>, 2> values{
        {{"Calm", AssetsTest::Mood::Calm}, {"Angry", AssetsTest::Mood::Angry}}};
};
