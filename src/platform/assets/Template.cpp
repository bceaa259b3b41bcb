/*
 * Turns JSON templates into live object trees and clones trees that already exist. Template::Parse
 * only keeps the JSON; its structure is checked while a Builder walks it, creates objects, fills
 * fields and queues object references, which are bound once the objects exist. Build wraps this in
 * an engine batch and destroys a partial result on failure, so callers get a whole tree or
 * nothing. Cloning skips JSON but also takes two passes: CloneTree makes objects and components,
 * then CopyFields copies values and redirects references into the copy.
 */
#include "platform/assets/Template.h"
#include "platform/assets/JsonLimits.h"

#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/assets/AssetErrors.h"
#include "platform/assets/FieldJson.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {

using nlohmann::json;

namespace {

// Checked against a depth that carries on into nested templates. The root is depth 0, so 64 passes
// and 65 fails.
constexpr int kMaxDepth = 64;    // levels of children in one file
constexpr int kMaxNesting = 16;  // templates placed inside templates

/// A complete message: file, object path, component, field and what is wrong.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The place an error message points to. Empty component and field are left out of the text.
struct Where {
    Where(std::string s, std::string o, std::string c = {}, std::string f = {})
        : source(std::move(s)), object(std::move(o)), component(std::move(c)), field(std::move(f)) {}
    std::string source;
    std::string object;
    std::string component;
    std::string field;
};

// Gives for example "UI/Menu.json: object 'Panel/Close', component 'Button', field 'text': ..."
// and ends the whole build, since only Build catches it.
[[noreturn]] void Fail(const Where& where, std::string_view what) {
    std::string text = fmt::format("{}: object '{}'", where.source, where.object);
    if (!where.component.empty()) text += fmt::format(", component '{}'", where.component);
    if (!where.field.empty()) text += fmt::format(", field '{}'", where.field);
    throw TemplateError(fmt::format("{}: {}", text, what));
}

std::string Join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }

// Refuses members outside the list, so a misspelt "postion" is reported instead of being ignored.
void CheckKeys(const json& node, std::initializer_list<std::string_view> allowed, const Where& where) {
    for (auto& [key, value] : node.items()) {
        bool known = false;
        for (auto a : allowed) known = known || a == key;
        if (!known) Fail({where.source, where.object, {}, key}, "no such member");
    }
}

// An absent member leaves `out` as it was, so callers put the default or current value there
// first. A present one is read strictly, and the FieldError is rethrown with the object's place
// added.
template <class T> void ReadMember(const json& node, const char* key, T& out, const Where& where) {
    auto it = node.find(key);
    if (it == node.end()) return;
    try {
        ReadField(*it, MakeFieldRef(out), FieldReadOptions{}, key);
    } catch (const FieldError& e) {
        Fail({where.source, where.object, {}, e.field()}, e.what());
    }
}

/// A component on `object` whose registered name (or its last part) is `type`.
Component* FindComponentByType(GameObject& object, std::string_view type) {
    std::string wanted = ComponentRegistry::Normalize(type);
    for (auto& c : object.components()) {
        if (c->IsDestroyed()) continue;
        std::string_view name = c->TypeName();
        auto dot = name.rfind('.');
        // The first live match wins, so when an object has two components of one type, an override
        // reaches the earlier one.
        if (name == wanted || (dot != std::string_view::npos && name.substr(dot + 1) == wanted)) return c.get();
    }
    return nullptr;
}

// Takes the path without its leading slash: "Menu/Panel" looks for "Panel" below a root named
// "Menu". Roots may share a name, so when the rest is not found under one, the search goes on to
// the next.
GameObject* FindAbsolute(Engine& engine, std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : engine.roots()) {
        if (root->IsDestroyed() || root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Builds objects in two steps: one or more BuildRoot calls, then a single ResolveReferences. The
// delay lets a reference name an object that comes later in the file or in another root. After a
// failure only Abort may follow, because counters such as nesting_ are not restored when an
// exception passes through.
class Builder {
public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    /// What references inside one template file are relative to.
    struct Scope {
        const Template* file;
        // Null until the file's first object exists; relative reference paths start from it.
        GameObject* root = nullptr;
    };

    // Each call gets its own scope, so relative references in a scene start at their own root
    // object, and reaching another root takes a path with a leading slash.
    GameObject& BuildRoot(const Template& t, const json& node, Transform* parent) {
        Scope scope{&t};
        pendingTop_ = true;
        return BuildNode(node, parent, scope, "", 0);
    }

    // An empty path or "." means the root of the file the reference was written in, "/Menu/Panel"
    // starts at the engine's roots, and "Panel/Close" starts below the file's root.
    void ResolveReferences() {
        for (auto& p : refs_) {
            GameObject* target = nullptr;
            if (p.path.empty() || p.path == ".") target = p.root;
            else if (p.path.front() == '/') target = FindAbsolute(engine_, std::string_view(p.path).substr(1));
            else if (Transform* t = p.root->transform().Find(p.path)) target = &t->gameObject();
            if (!target) Fail(p.where, fmt::format("no object at path '{}'", p.path));
            // The object was found, but the field wants a component type that it lacks.
            if (!p.ref.assign(target))
                Fail(p.where, fmt::format("object '{}' has no component {}", p.path, p.ref.typeName));
        }
        refs_.clear();
    }

    /// Destroys everything built so far (its components never woke).
    void Abort() {
        for (auto& ref : built_) engine_.Destroy(ref.get());
        built_.clear();
    }

private:
    // Carries its own copy of the place, because an error may only show after the walk has left
    // that node.
    struct PendingRef {
        field::ObjectRef ref;
        std::string path;
        GameObject* root;
        Where where;
    };

    // Creates the object, then its components, then its children, depth first. Components come
    // before the children they may refer to, which is one reason why references wait.
    GameObject& BuildNode(const json& node, Transform* parent, Scope& scope, const std::string& parentPath, int depth) {
        // Until the name is read, errors name the parent, or "(root)" at the top.
        Where where{scope.file->Source(), parentPath.empty() ? "(root)" : parentPath};
        if (!node.is_object()) Fail(where, fmt::format("an object must be a JSON object, found {}", node.type_name()));
        if (depth > kMaxDepth) Fail(where, fmt::format("children nest more than {} levels deep", kMaxDepth));
        // Branches off before the member check, because an instance allows a different set of
        // members.
        if (node.contains("template")) return BuildInstance(node, parent, scope, parentPath, depth);
        std::string name = DefaultName(*scope.file, parentPath.empty());
        ReadMember(node, "name", name, where);
        where.object = Join(parentPath, name);
        CheckKeys(node, {"name", "active", "layer", "position", "rotation", "scale", "components", "children"}, where);
        GameObject& object = engine_.CreateObject(name, parent);
        object.set_source(scope.file->Source());
        // Must be set before the components are read, as each queued reference takes the scope's
        // root with it.
        if (!scope.root) scope.root = &object;
        if (pendingTop_) {  // the top of what this call builds: destroyed on failure
            built_.emplace_back(&object);
            pendingTop_ = false;
        }
        ApplyObjectMembers(node, object, where);

        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) Fail({where.source, where.object, {}, "components"}, "expected a list of components");
            for (const json& c : *it) AddComponent(c, object, scope, where);
        }
        BuildChildren(node, object, scope, where.object, depth);
        return object;
    }

    // Places another template here. Its own content is built in a new scope, so its references
    // stay inside it, while the overrides and extra children given at this node belong to the
    // outer file and resolve from the outer root. "components" is not among the allowed members:
    // an instance's components can be changed through overrides but not added to.
    GameObject& BuildInstance(const json& node, Transform* parent, Scope& outer, const std::string& parentPath, int depth) {
        Where where{outer.file->Source(), parentPath.empty() ? "(root)" : parentPath};
        CheckKeys(node, {"template", "name", "active", "layer", "position", "rotation", "scale", "overrides", "children"}, where);
        // A failing instance is named by the name it is given here, when it has one.
        if (auto named = node.find("name"); named != node.end() && named->is_string())
            where.object = Join(parentPath, named->get<std::string>());
        AssetPath path;
        ReadMember(node, "template", path, where);
        // A template whose root is an instance of itself never gets deeper in children, so the
        // depth limit alone would not end the recursion. Sixteen levels pass and the next one
        // fails.
        if (nesting_ >= kMaxNesting)
            Fail(where, fmt::format("templates nest more than {} deep (does '{}' contain itself?)", kMaxNesting, path.path));
        std::string error;
        auto inner = path.empty() ? nullptr : Resources::Load<Template>(path.path, error);
        if (!inner)
            Fail({where.source, where.object, {}, "template"},
                 error.empty() ? fmt::format("no template '{}'", path.path) : fmt::format("template '{}': {}", path.path, error));
        // Keeps the template alive while its nodes are walked, whatever happens to the cache.
        held_.push_back(inner);

        ++nesting_;
        Scope scope{inner.get()};
        GameObject& object = BuildNode(inner->root, parent, scope, "", depth);
        --nesting_;
        // Applies when the outer file's root is itself an instance; the overrides below need this
        // root for their references.
        if (!outer.root) outer.root = &object;

        // Starts from the name the inner template gave, which stays when this node has none.
        std::string name = object.name();
        ReadMember(node, "name", name, where);
        object.set_name(name);
        where.object = Join(parentPath, name);
        ApplyObjectMembers(node, object, where);
        if (auto it = node.find("overrides"); it != node.end()) {
            if (!it->is_array()) Fail({where.source, where.object, {}, "overrides"}, "expected a list of overrides");
            // Runs before the extra children are built, so override paths see only what the
            // template itself brought.
            for (const json& o : *it) ApplyOverride(o, object, outer, where);
        }
        BuildChildren(node, object, outer, where.object, depth);
        return object;
    }

    // Starts from the object's current values, so on an instance only the members given at the
    // node replace those of the inner template.
    void ApplyObjectMembers(const json& node, GameObject& object, const Where& where) {
        bool active = object.activeSelf();
        ReadMember(node, "active", active, where);
        object.SetActive(active);
        int layer = object.layer();
        ReadMember(node, "layer", layer, where);
        if (layer < 0 || layer > 31) Fail({where.source, where.object, {}, "layer"}, "a layer is 0 to 31");
        object.set_layer(layer);
        Transform& t = object.transform();
        Vector3 position = t.localPosition(), rotation = t.localEulerAngles(), scale = t.localScale();
        ReadMember(node, "position", position, where);
        ReadMember(node, "scale", scale, where);
        ReadMember(node, "rotation", rotation, where);
        t.set_localPosition(position);
        t.set_localScale(scale);
        // Angles are written only when given; otherwise the stored rotation is left alone instead
        // of going through Euler angles and back.
        if (node.contains("rotation")) t.set_localEulerAngles(rotation);
    }

    void BuildChildren(const json& node, GameObject& object, Scope& scope, const std::string& path, int depth) {
        auto it = node.find("children");
        if (it == node.end()) return;
        if (!it->is_array()) Fail({scope.file->Source(), path, {}, "children"}, "expected a list of objects");
        for (const json& child : *it) BuildNode(child, &object.transform(), scope, path, depth + 1);
    }

    // Takes the place by value, since the component name set below must not show up in errors
    // about the next component.
    void AddComponent(const json& node, GameObject& object, Scope& scope, Where where) {
        if (!node.is_object()) Fail({where.source, where.object, {}, "components"}, "a component must be a JSON object");
        CheckKeys(node, {"type", "enabled", "fields"}, where);
        std::string type;
        ReadMember(node, "type", type, where);
        where.component = type;
        auto made = ComponentRegistry::Instance().Create(type);
        if (!made) Fail({where.source, where.object, {}, "type"}, fmt::format("no component type '{}'", type));
        Component& c = object.AddComponent(std::move(made));
        bool enabled = true;
        ReadMember(node, "enabled", enabled, where);
        c.set_enabled(enabled);
        if (auto it = node.find("fields"); it != node.end()) ReadComponentFields(*it, c, scope, where);
    }

    // Changes one object inside an instance: {"path": "Panel/Title", "component": "Label",
    // "fields": {...}} sets fields of that Label. An empty path or "." means the instance's own
    // root. "active" works without a component, but fields need one.
    void ApplyOverride(const json& node, GameObject& instance, Scope& outer, Where where) {
        if (!node.is_object()) Fail({where.source, where.object, {}, "overrides"}, "an override must be a JSON object");
        CheckKeys(node, {"path", "active", "component", "fields"}, where);
        std::string path;
        ReadMember(node, "path", path, where);
        GameObject* target = &instance;
        if (!path.empty() && path != ".") {
            Transform* t = instance.transform().Find(path);
            if (!t) Fail({where.source, where.object, {}, "overrides"}, fmt::format("no object '{}' in the instance", path));
            // The path is added to the place, so later errors name the inner object and not the
            // instance.
            target = &t->gameObject();
            where.object = Join(where.object, path);
        }
        if (node.contains("active")) {
            bool active = target->activeSelf();
            ReadMember(node, "active", active, where);
            target->SetActive(active);
        }
        std::string type;
        ReadMember(node, "component", type, where);
        if (type.empty()) {
            if (node.contains("fields")) Fail({where.source, where.object, {}, "component"}, "fields need a component type");
            return;
        }
        where.component = type;
        Component* c = FindComponentByType(*target, type);
        if (!c) Fail({where.source, where.object, {}, "component"}, fmt::format("the object has no component '{}'", type));
        // Passes the outer scope: reference paths in an override start at the root of the file
        // that holds the override.
        if (auto it = node.find("fields"); it != node.end()) ReadComponentFields(*it, *c, outer, where);
    }

    // Writes plain values straight into the component and queues references as paths, since their
    // targets may not exist yet.
    void ReadComponentFields(const json& fields, Component& c, Scope& scope, const Where& where) {
        FieldReadOptions options;
        options.onRef = [&](const field::ObjectRef& ref, const json& value, const std::string& fieldPath) {
            if (!value.is_string()) throw FieldError(fieldPath, fmt::format("expected an object path, found {}", value.type_name()));
            refs_.push_back({ref, value.get<std::string>(), scope.root, {where.source, where.object, where.component, fieldPath}});
        };
        try {
            ReadFields(fields, [&c](FieldVisitor& v) { c.Fields(v); }, options);
        } catch (const FieldError& e) {
            Fail({where.source, where.object, where.component, e.field()}, e.what());
        }
    }

    // An unnamed root of "UI/Panel" is called "Panel", and an unnamed child "GameObject". Unnamed
    // roots of a scene all take the scene file's name this way.
    static std::string DefaultName(const Template& t, bool isRoot) {
        if (!isRoot || t.assetPath.empty()) return "GameObject";
        auto slash = t.assetPath.rfind('/');
        return t.assetPath.substr(slash == std::string::npos ? 0 : slash + 1);
    }

    Engine& engine_;
    std::vector<PendingRef> refs_;
    // One entry for each BuildRoot call that got as far as creating an object, not one for each
    // object.
    std::vector<Ref<GameObject>> built_;
    std::vector<std::shared_ptr<Template>> held_;
    int nesting_ = 0;
    bool pendingTop_ = false;
};

/// Runs `build` inside one batch; on failure destroys what was built and logs one line.
template <class F> bool Build(Engine& engine, Builder& builder, const std::string& source, F&& build) {
    engine.BeginBatch();
    bool ok = true;
    try {
        build();
        // Still inside the batch, so references are bound before the batch ends.
        builder.ResolveReferences();
    } catch (const TemplateError& e) {
        AssetErrors::BuildFailed(e.what());
        ok = false;
    } catch (const std::exception& e) {
        // Other exceptions carry no place, so at least the source is put in front.
        AssetErrors::BuildFailed(fmt::format("{}: {}", source, e.what()));
        ok = false;
    }
    // Must come before EndBatch, so that what was built is destroyed before the batch lets
    // components wake.
    if (!ok) builder.Abort();
    engine.EndBatch();
    return ok;
}

// ---- cloning

struct ClonePair {
    Component* from;
    Component* to;
};

// Copies objects, poses and empty components recursively, and records the object map and component
// pairs that the caller needs for the second pass.
GameObject& CloneTree(GameObject& original, Transform* parent, std::map<GameObject*, GameObject*>& map,
                      std::vector<ClonePair>& pairs, bool isTop) {
    auto children = original.transform().children();  // before the clone may join them
    Engine& engine = original.engine();
    GameObject& clone = engine.CreateObject(original.name(), parent);
    clone.set_source(original.source());
    // Entered before anything below can throw, because the caller finds the partial clone to
    // destroy through this entry.
    map[&original] = &clone;
    if (!original.activeSelf()) clone.SetActive(false);
    clone.set_layer(original.layer());
    Transform& from = original.transform();
    Transform& to = clone.transform();
    if (isTop && !parent) {  // a new root takes the original's world pose
        to.set_localPosition(from.position());
        to.set_localRotation(from.rotation());
    } else {
        // Below a given parent, or deeper in the tree, the local pose is kept, so the clone sits
        // relative to its parent as the original did.
        to.set_localPosition(from.localPosition());
        to.set_localEulerAngles(from.localEulerAngles());
    }
    to.set_localScale(from.localScale());
    for (auto& c : original.components()) {
        if (c->IsDestroyed()) continue;
        auto made = ComponentRegistry::Instance().Create(c->TypeName());
        if (!made)
            throw TemplateError(fmt::format("cannot clone '{}': component {} is not registered", original.Path(), c->TypeName()));
        Component& copy = clone.AddComponent(std::move(made));
        copy.set_enabled(c->enabled());
        // Fields wait until the whole tree is in the map; copied now, a reference to a later child
        // would still point into the original.
        pairs.push_back({c.get(), &copy});
    }
    for (Transform* child : children)
        if (!child->gameObject().IsDestroyed()) CloneTree(child->gameObject(), &to, map, pairs, false);
    return clone;
}

}  // namespace

// Names the template in messages by its file, else by its asset path, else by a fixed word.
std::string Template::Source() const { return file.empty() ? (assetPath.empty() ? "(template)" : assetPath) : file.string(); }

// Accepts any valid JSON: a text holding just a list passes here and fails when it is built.
std::shared_ptr<Template> Template::Parse(std::string_view text, std::string assetPath, std::filesystem::path file) {
    auto t = std::make_shared<Template>();
    t->assetPath = std::move(assetPath);
    t->file = std::move(file);
    try {
        CheckJsonDepth(text);
        t->root = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/false);
    } catch (const json::exception& e) {  // parse_error, or out_of_range for a number like 1e999
        Log::Errorf("{}: not valid JSON: {}", t->Source(), e.what());
        return nullptr;
    }
    return t;
}

std::shared_ptr<Template> AssetTraits<Template>::Load(const std::filesystem::path& file, std::string_view assetPath) {
    auto text = ReadTextFile(file);
    if (!text) return nullptr;
    return Template::Parse(*text, std::string(assetPath), file);
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    std::string error;
    auto t = Resources::Load<Template>(templatePath, error);
    if (!t) {
        AssetErrors::BuildFailed(error.empty() ? fmt::format("no template '{}' to instantiate", templatePath) : error);
        return nullptr;
    }
    return Instantiate(*t, parent);
}

GameObject* Instantiate(const AssetPath& templatePath, Transform* parent) { return Instantiate(templatePath.path, parent); }

GameObject* Instantiate(const Template& source, Transform* parent) {
    Engine& engine = Engine::Current();
    Builder builder(engine);
    GameObject* result = nullptr;
    // Set before the references are resolved, which can still fail and destroy the object; hence
    // the check of ok before it is returned.
    bool ok = Build(engine, builder, source.Source(), [&] { result = &builder.BuildRoot(source, source.root, parent); });
    return ok ? result : nullptr;
}

bool InstantiateSceneObjects(const Template& scene) {
    Engine& engine = Engine::Current();
    Builder builder(engine);
    // One builder serves all roots, so a root may refer to a later one, and one faulty object
    // undoes the whole scene.
    return Build(engine, builder, scene.Source(), [&] {
        const json& root = scene.root;
        Where where{scene.Source(), "(scene)"};
        if (!root.is_object()) Fail(where, "a scene must be a JSON object");
        CheckKeys(root, {"name", "objects"}, where);
        auto it = root.find("objects");
        // A scene without "objects" is valid and simply builds nothing.
        if (it == root.end()) return;
        if (!it->is_array()) Fail({where.source, where.object, {}, "objects"}, "expected a list of objects");
        for (const json& node : *it) builder.BuildRoot(scene, node, nullptr);
    });
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
    Engine& engine = original.engine();
    if (original.IsDestroyed()) {
        Log::Errorf("cannot clone '{}': it has been destroyed", original.name());
        return nullptr;
    }
    std::map<GameObject*, GameObject*> map;
    std::vector<ClonePair> pairs;
    GameObject* clone = nullptr;
    engine.BeginBatch();
    try {
        clone = &CloneTree(original, parent, map, pairs, true);
        // A reference inside the cloned tree moves to its counterpart, so a cloned button closes
        // its own panel. One to an object outside keeps its target, and null stays null.
        auto remap = [&map](GameObject* target) {
            auto it = map.find(target);
            return it == map.end() ? target : it->second;
        };
        for (const ClonePair& pair : pairs) {
            Component* from = pair.from;
            Component* to = pair.to;
            CopyFields([from](FieldVisitor& v) { from->Fields(v); }, [to](FieldVisitor& v) { to->Fields(v); }, remap);
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
        // The map is empty if not even the top object was created, and then there is nothing to
        // destroy.
        if (auto it = map.find(&original); it != map.end()) engine.Destroy(it->second);
        clone = nullptr;
    }
    engine.EndBatch();
    return clone;
}

}  // namespace vel
