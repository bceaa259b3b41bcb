// Arbitrary bytes as a template: parse, instantiate under an engine, clone, then build as a
// scene's objects. Each must build or fail with an error line; nothing may crash or leak.
// Seeds: fuzz/corpus/template_loader; words: fuzz/template_loader.dict.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/MethodBinding.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace Fuzz {

enum class Kind { A, B };

struct Part {
    std::string text;
    std::optional<float> weight;
    std::vector<Part> parts;
    void Fields(vel::FieldVisitor& f) { f("text", text); f("weight", weight); f("parts", parts); }
};

/// Every kind of editor field, so that the reader's every branch is reachable.
struct Probe : vel::Component {
    std::int8_t tiny = 0;
    std::uint64_t big = 0;
    int whole = 0;
    double real = 0;
    bool flag = false;
    std::string text;
    Kind kind = Kind::A;
    vel::Vector2 v2;
    vel::Vector3 v3;
    vel::Color color;
    vel::AssetPath asset;
    vel::Ref<vel::GameObject> object;
    vel::Ref<Probe> probe;
    std::vector<vel::Ref<vel::GameObject>> objects;
    std::optional<std::vector<int>> maybe;
    Part part;
    std::vector<vel::MethodBinding> onEvent;

    void Awake() override {
        if (probe) probe->whole += 1;  // reach through a resolved reference
        vel::InvokeAll(onEvent);
    }
    void Methods(vel::MethodVisitor& m) override {
        m("Poke", [this](const vel::MethodArg& a) { text += vel::ArgText(a); });
    }
    void Fields(vel::FieldVisitor& f) override {
        f("tiny", tiny); f("big", big); f("whole", whole); f("real", real); f("flag", flag); f("text", text);
        f("kind", kind); f("v2", v2); f("v3", v3); f("color", color); f("asset", asset); f("object", object);
        f("probe", probe); f("objects", objects); f("maybe", maybe); f("part", part); f("onEvent", onEvent);
    }
};

}  // namespace Fuzz

template <> struct vel::EnumNames<Fuzz::Kind> {
    static constexpr std::array<std::pair<std::string_view, Fuzz::Kind>, 2> values{{{"A", Fuzz::Kind::A}, {"B", Fuzz::Kind::B}}};
};

VEL_REGISTER_COMPONENT(Fuzz::Probe);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vel::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vel::EngineOptions options;
    options.assetRoots = {std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "fixtures"};
    vel::Engine engine(options);
    auto t = vel::Template::Parse(text, "Prefabs/Fuzz", "fuzz.json");
    if (!t) return 0;
    if (vel::GameObject* root = vel::Instantiate(*t)) vel::Instantiate(*root, &root->transform());
    vel::InstantiateSceneObjects(*t);
    engine.RunFrames(2);
    return 0;
}
