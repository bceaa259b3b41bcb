/*
 * Checks how JSON templates become live object trees. Template::Parse reads the text, and
 * Instantiate builds objects, fills component fields, applies overrides of nested templates,
 * resolves references given as paths, and only then wakes the active components. When anything
 * fails, Instantiate returns null, logs one error saying where, and leaves no objects behind.
 * Instantiate also accepts a live object and copies it. The tests read the results through Hinge,
 * which records what its Awake saw.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "AssetsTestComponents.h"
#include "platform/assets/Template.h"

using namespace vel;
using AssetsTest::Hinge;
using AssetsTest::Lock;

namespace {

class Templates : public test::AssetsTest {};

}  // namespace

TEST_F(Templates, BuildsObjectsTransformsAndEveryFieldKind) {
    GameObject* door = Instantiate("Prefabs/Test/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "Door");
    EXPECT_EQ(door->transform().localPosition(), Vector3(1, 2, 0));
    // Compared with a tolerance, since the angle comes back through floating-point arithmetic and
    // need not be exactly 90.
    EXPECT_NEAR(door->transform().localEulerAngles().z, 90, 1e-4);
    EXPECT_EQ(door->transform().localScale(), Vector3(2, 2, 1));
    GameObject* handle = &door->transform().Find("Handle")->gameObject();
    // Find takes a path of names separated by slashes, relative to the transform it is called on,
    // and it also reaches inactive objects such as this one.
    GameObject* lockObject = &door->transform().Find("Handle/Lock")->gameObject();
    EXPECT_EQ(handle->layer(), 5);
    EXPECT_FALSE(lockObject->activeSelf());

    auto* h = door->GetComponent<Hinge>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->code, 42);
    EXPECT_FLOAT_EQ(h->speed, 0.5f);
    EXPECT_EQ(h->label, "front door");
    EXPECT_EQ(h->mood, ::AssetsTest::Mood::Angry);
    EXPECT_EQ(h->size, Vector2(3, 4));
    EXPECT_FLOAT_EQ(h->tint.r, 1);
    EXPECT_FLOAT_EQ(h->tint.g, 0);
    // The alpha of the colour is one byte out of 255, so 128 gives about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(h->spawn.path, "Prefabs/Test/Lock");
    EXPECT_EQ(h->hint, 7);
    ASSERT_EQ(h->steps.size(), 2u);
    EXPECT_EQ(h->steps[0].text, "open");
    EXPECT_FLOAT_EQ(h->steps[0].delay, 0.25f);
    EXPECT_FLOAT_EQ(h->steps[1].delay, 1.0f);  // a missing member keeps its default
    EXPECT_EQ(lockObject->GetComponent<Lock>()->pins, 5);
}

TEST_F(Templates, ReferencesResolveByPathBeforeAwake) {
    GameObject* door = Instantiate("Prefabs/Test/Door");
    ASSERT_NE(door, nullptr);
    auto* h = door->GetComponent<Hinge>();
    GameObject* handle = &door->transform().Find("Handle")->gameObject();
    GameObject* lockObject = &door->transform().Find("Handle/Lock")->gameObject();
    EXPECT_EQ(h->handle.get(), handle);
    EXPECT_EQ(h->lock.get(), lockObject->GetComponent<Lock>());
    // A reference may point back to the object that holds it.
    EXPECT_EQ(h->self.get(), door);
    ASSERT_EQ(h->parts.size(), 3u);
    EXPECT_EQ(h->parts[0].get(), handle);
    EXPECT_EQ(h->parts[1].get(), lockObject);
    EXPECT_EQ(h->parts[2].get(), door);
    // Awake ran after the whole tree and its references existed; the inactive lock has not woken.
    EXPECT_TRUE(h->awakeSawHandle);
    EXPECT_TRUE(h->awakeSawLock);
    // The lock is inactive and has not woken, yet its 5 pins were visible, so fields across the
    // whole tree are filled before the first Awake.
    EXPECT_EQ(h->awakeLockPins, 5);
}

TEST_F(Templates, NestedTemplateWithOverridesAndOuterReferences) {
    GameObject* house = Instantiate("Prefabs/Test/House");
    ASSERT_NE(house, nullptr);
    GameObject* front = &house->transform().Find("FrontDoor")->gameObject();
    EXPECT_EQ(front->transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(front->transform().localScale(), Vector3(2, 2, 1));  // the nested template's own value
    auto* inner = front->GetComponent<Hinge>();
    // Door itself gives 42, so 7 comes from the override in House, while the label on the next
    // line was not overridden and keeps the nested template's text.
    EXPECT_EQ(inner->code, 7);
    EXPECT_EQ(inner->label, "front door");
    // An overriding reference is relative to the outer template; the nested one's own stay inside it.
    EXPECT_EQ(inner->handle.get(), &house->transform().Find("Back")->gameObject());
    // Not overridden, so the path is still looked up inside the nested door and leads to that
    // door's own lock.
    EXPECT_EQ(inner->lock.get(), front->transform().Find("Handle/Lock")->gameObject().GetComponent<Lock>());
    GameObject& lockObject = front->transform().Find("Handle/Lock")->gameObject();
    // In Door this object is inactive with 5 pins; House overrides both, which shows that
    // overrides reach objects deep inside the nested template.
    EXPECT_TRUE(lockObject.activeSelf());
    EXPECT_EQ(lockObject.GetComponent<Lock>()->pins, 9);
    auto* outer = house->GetComponent<Hinge>();
    EXPECT_EQ(outer->handle.get(), &front->transform().Find("Handle")->gameObject());
    EXPECT_TRUE(outer->awakeSawLock);
    // 9 and not 5: overrides are applied before any Awake, so no component sees the nested
    // template's value first.
    EXPECT_EQ(outer->awakeLockPins, 9);
}

TEST_F(Templates, InstantiatesUnderAParentAndFromAnAssetPathField) {
    GameObject& holder = engine().CreateObject("Holder");
    GameObject* door = Instantiate("Prefabs/Test/Door", &holder.transform());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->transform().parent(), &holder.transform());
    // The path comes from a field of the object just built, and the new object is placed under
    // that same door.
    GameObject* spawned = Instantiate(door->GetComponent<Hinge>()->spawn, &door->transform());
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Path(), "Holder/Door/Lock");
    // Lock used alone has 3 pins; the 5 seen in Door belongs to the lock described there.
    EXPECT_EQ(spawned->GetComponent<Lock>()->pins, 3);
}

TEST_F(Templates, BindingsCallMethodsWithTheirArgument) {
    GameObject* door = Instantiate("Prefabs/Test/Door");
    ASSERT_NE(door, nullptr);
    auto* h = door->GetComponent<Hinge>();
    ASSERT_EQ(h->onOpen.size(), 1u);
    // Runs each binding in the list; the text "key" stored with the binding reaches Open as its
    // argument.
    InvokeAll(h->onOpen);
    auto* lock = h->lock.get();
    EXPECT_EQ(lock->opened, std::vector<std::string>{"key"});

    // Each row breaks the call at a different step: no such method, no such component, no target,
    // and a method that throws.
    struct Case { std::string component, method; bool targetSet; std::string expected; };
    for (const Case& c : std::vector<Case>{{"Lock", "Shut", true, "has no method 'Shut'"},
                                           {"Door", "Open", true, "has no component 'Door'"},
                                           {"Lock", "Open", false, "target object is not set"},
                                           {"Lock", "Jam", true, "jammed"}}) {
        MethodBinding b;
        // Left unset for one row, which must be reported as an error and must not crash.
        if (c.targetSet) b.target = &lock->gameObject();
        b.component = c.component;
        b.method = c.method;
        log().ring().Clear();
        // Invoke logs the failure and returns; even the exception from Jam does not reach the
        // caller.
        b.Invoke();
        EXPECT_EQ(Errors(c.expected), 1u) << c.method;
        EXPECT_EQ(Errors(c.component + "." + c.method), 1u) << "the error names the binding";
    }
}

TEST_F(Templates, BadTemplatesFailNamingFileObjectAndField) {
    // The expected parts of one error: the object's path from the root, the field, and a piece of
    // the reason. An empty field means that none is checked.
    struct Case { const char* text; const char* object; const char* field; const char* what; };
    // Rows cover unknown types and members, wrong kinds, limits and unresolved paths. 3000000000
    // is a whole number but above the int maximum of 2147483647, so it is out of range, while 1e30
    // is refused as no whole number at all. Elements are counted from 0, so the 4 in ["K",4] is
    // parts[1]. A fault in an override is reported at the path inside the outer tree, as in
    // R/Lock/Pin.
    const Case cases[] = {
        {R"({"name":"R","components":[{"type":"NoSuchThing"}]})", "R", "type", "no component type 'NoSuchThing'"},
        {R"({"name":"R","children":[{"name":"C","components":[{"type":"Lock","fields":{"teeth":3}}]}]})", "R/C", "teeth", "no such field"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"code":"x"}}]})", "R", "code", "expected a whole number"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"code":1e30}}]})", "R", "code", "whole number"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"code":3000000000}}]})", "R", "code", "out of range"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"mood":"Sleepy"}}]})", "R", "mood", "not a value"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"size":[1]}}]})", "R", "size", "[x, y]"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"tint":"#12"}}]})", "R", "tint", "colour"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"spawn":"../x"}}]})", "R", "spawn", "refused"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"handle":"Nope"}}]})", "R", "handle", "no object at path 'Nope'"},
        {R"({"name":"R","children":[{"name":"K"}],"components":[{"type":"Hinge","fields":{"lock":"K"}}]})", "R", "lock", "has no component AssetsTest.Lock"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"parts":["K",4]}}]})", "R", "parts[1]", "object path"},
        {R"({"name":"R","components":[{"type":"Hinge","fields":{"steps":[{"text":1}]}}]})", "R", "steps[0].text", "a text"},
        {R"({"name":"R","children":[{"name":"C","colour":1}]})", "R/C", "colour", "no such member"},
        {R"({"name":"R","children":[{"template":"Prefabs/Test/Missing"}]})", "R", "template", "no template"},
        {R"({"name":"R","children":[{"template":"Prefabs/Test/Lock","overrides":[{"path":"Pin","component":"Lock"}]}]})", "R/Lock/Pin", "component", "no component 'Lock'"},
        {R"({"name":"R","children":[{"template":"Prefabs/Test/Loop"}]})", "Loop", "", "nest more than"},
        {R"({"name":"R","layer":40})", "R", "layer", "0 to 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // These texts are all valid JSON, so Parse accepts them; their faults only show when the
        // template is instantiated.
        auto t = Template::Parse(c.text, "Prefabs/Bad", "/fixtures/Prefabs/Bad.json");
        ASSERT_NE(t, nullptr);
        log().ring().Clear();
        // Counted before the attempt, so leftovers at the top level can be noticed afterwards.
        std::size_t before = engine().roots().size();
        EXPECT_EQ(Instantiate(*t), nullptr);
        auto lines = log().ring().Lines();
        ASSERT_EQ(Errors(), 1u);
        // Exactly one error is allowed, so the last line logged is taken as the one to examine.
        const std::string& line = lines.back().text;
        bool loop = std::string_view(c.what) == "nest more than";  // reported where the cycle is
        // Errors name the file holding the fault, which for the endless nesting is Loop.json and
        // not the outer template.
        EXPECT_NE(line.find(loop ? "Loop.json" : "Bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("object '") + c.object + "'"), std::string::npos) << line;
        if (*c.field) {
            EXPECT_NE(line.find(std::string("field '") + c.field + "'"), std::string::npos) << line;
        }
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
        // One frame lets destruction that waits for the end of a frame finish before the roots are
        // counted again.
        engine().RunFrames(1);
        EXPECT_EQ(engine().roots().size(), before) << "a failed instantiation leaves nothing behind";
    }
}

TEST_F(Templates, BrokenFileAndNotJsonNameTheFile) {
    EXPECT_EQ(Instantiate("Prefabs/Test/Broken"), nullptr);
    // The full position is expected in one message: file, object path, registered component name
    // and field.
    EXPECT_EQ(Errors("Broken.json: object 'Broken/Arm', component 'AssetsTest.Lock', field 'pins'"), 1u);
    EXPECT_EQ(Template::Parse("{\n  \"name\": ,\n}", "Prefabs/X", "X.json"), nullptr);
    EXPECT_EQ(Errors("X.json: not valid JSON"), 1u);
    // The value is missing after the name on the second line, and the parser's position is passed
    // on in the message.
    EXPECT_EQ(Errors("line 2"), 1u);
    // The number is too large for a double, so the text already fails in Parse and no template
    // exists to instantiate.
    EXPECT_EQ(Template::Parse(R"({"position":[1e999,0,0]})", "Prefabs/Y", "Y.json"), nullptr) << "a number JSON cannot hold";
    EXPECT_EQ(Errors("Y.json: not valid JSON"), 1u);
}

TEST_F(Templates, CloneRemapsInternalReferencesAndKeepsOthers) {
    GameObject& outside = engine().CreateObject("Outside");
    GameObject* door = Instantiate("Prefabs/Test/Door");
    ASSERT_NE(door, nullptr);
    auto* h = door->GetComponent<Hinge>();
    // Points outside the copied tree. The template filled three parts, so this one gets index 3.
    h->parts.push_back(&outside);
    // Changed after building; the copy must show 99 and not the template's 42, which proves that
    // the live object is copied and the file is not read again.
    h->code = 99;
    door->transform().set_localPosition({4, 5, 0});
    GameObject* copy = Instantiate(*door);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, door);
    auto* c = copy->GetComponent<Hinge>();
    EXPECT_EQ(c->code, 99);
    EXPECT_EQ(c->label, "front door");
    EXPECT_EQ(c->steps.size(), 2u);
    EXPECT_EQ(copy->transform().localPosition(), Vector3(4, 5, 0));
    GameObject* copyHandle = &copy->transform().Find("Handle")->gameObject();
    // References within the copied tree must lead to the matching object in the copy; one still
    // pointing at the original would tie the two doors together.
    EXPECT_EQ(c->handle.get(), copyHandle);
    EXPECT_EQ(c->lock.get(), copy->transform().Find("Handle/Lock")->gameObject().GetComponent<Lock>());
    EXPECT_EQ(c->self.get(), copy);
    ASSERT_EQ(c->parts.size(), 4u);
    EXPECT_EQ(c->parts[3].get(), &outside);  // outside the subtree: kept
    // The target inside a method binding is a reference too and is remapped like the others, so
    // the copy calls its own lock.
    EXPECT_EQ(c->onOpen[0].target.get(), &copy->transform().Find("Handle/Lock")->gameObject());
    EXPECT_FALSE(copy->transform().Find("Handle/Lock")->gameObject().activeSelf());
    // The flag is not a visited field and so is not copied: the copy's own Awake set it, after its
    // references were in place.
    EXPECT_TRUE(c->awakeSawHandle);
}
