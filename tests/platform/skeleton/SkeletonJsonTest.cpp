/*
 * Feeds skeleton JSON to the loader and checks both what it builds and what it says when it
 * refuses. Bad texts go row by row through ErrorOf, which turns the exception into its message; a
 * good text is read back through the data objects. Messages start with the file name, followed by
 * a JSON path when the text parsed and by a line and column when it did not.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/skeleton/SkeletonData.h"

using namespace vel;

namespace {

// Gives the loader's message. A text that loads gives "no error", which matches none of the
// expected fragments, so a missing refusal fails its row. An exception of another type is not
// caught here and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        SkeletonData::FromText(text, "Skeletons/Bad.json");
    } catch (const SkeletonDataError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(SkeletonJson, BadDataNamesTheFileAndTheJsonPath) {
    // Bare members without outer braces, so that a row can wrap them in its own object and add the
    // part that is wrong.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    const std::string slots = R"("slots": [{"name": "arm", "bone": "arm"}])";
    struct Case {
        // A fragment of the message, not the whole. Paths are JSON pointers: list positions count
        // from 0 and a slash inside a name is written ~1, so the skin Clothes/Towel appears as
        // Clothes~1Towel. Some rows hold rules that are easy to miss: a parent must be listed
        // before its child, even if it does appear later, and an unknown member is an error rather
        // than skipped.
        std::string text, expected;
    } cases[] = {
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "Skeletons/Bad.json: /bones/0/parent: \"b\" is not a bone listed before this one"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "/bones/1/name: duplicate bone \"a\""},
        {R"({"bones": [{"name": "a", "rotaton": 5}]})", "/bones/0/rotaton: unknown member"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "/bones/0/x: expected a number"},
        {R"({"bones": []})", "/bones: a skeleton needs at least one bone"},
        {R"({"slots": []})", "/bones: missing"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})", "/slots/0/bone: no bone named \"leg\""},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "red"}]})",
         "/slots/0/color: expected a colour"},
        {"{" + bones + "," + slots + R"(, "skins": {"Clothes/Towel": {"leg": {}}}})",
         "/skins/Clothes~1Towel/leg: no slot named \"leg\""},
        {"{" + bones + "," + slots + R"(, "skins": {"a": {"arm": {"x": {"type": "mesh"}}}}})",
         "/skins/a/arm/x/type: unknown attachment type \"mesh\""},
        {"{" + bones + "," + slots + R"(, "skins": {"a": {"arm": {"x": {"type": "shape"}}}}})",
         "/skins/a/arm/x/shape: missing"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"a": {"arm": {"x": {"type": "region", "image": "../secret.png", "width": 1, "height": 1}}}}})",
         "/skins/a/arm/x/image: \"../secret.png\" must be a relative asset path"},
        {"{" + bones + "," + slots +
             R"(, "skins": {"a": {"arm": {"x": {"type": "region", "image": "Art/arm.png", "width": 0, "height": 1}}}}})",
         "/skins/a/arm/x/width: must be above 0"},
        {"{" + bones + R"(, "animations": {"A": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "/animations/A/bones/arm/rotate/1/time: keys must be in time order"},
        {"{" + bones + R"(, "animations": {"A": {"bones": {"arm": {"rotate": [{"time": 0, "curve": "bezier"}]}}}}})",
         "/animations/A/bones/arm/rotate/0/curve: unknown curve \"bezier\""},
        {"{" + bones + R"(, "animations": {"A": {"duration": 1, "events": [{"time": 2, "name": "e"}]}}})",
         "/animations/A/duration: 1 s is shorter than a key or event at 2 s"},
        {"{" + bones + "," + slots + R"(, "animations": {"A": {"slots": {"arm": {"attachment": [{"time": 0}]}}}}})",
         "/animations/A/slots/arm/attachment/0/name: missing"},
        {"{" + bones + R"(, "animations": {"A": {"bones": {"leg": {}}}}})", "/animations/A/bones/leg: no bone named \"leg\""},
        {"{\n  \"bones\": [\n    {\"name\": \"a\",}\n  ]\n}", "Skeletons/Bad.json: line 3, column"},
    };
    for (const auto& c : cases) {
        std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nfor: " << c.text;
        EXPECT_EQ(error.rfind("Skeletons/Bad.json: ", 0), 0u) << error;
    }
}

TEST(SkeletonJson, ReadsEveryPartOfTheFormat) {
    auto data = SkeletonData::FromText(R"({
        "skeleton": {"name": "Tiny"},
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "y": 2, "rotation": 30,
                   "scaleX": 2, "scaleY": 3, "length": 4}],
        "slots": [{"name": "hand", "bone": "arm", "attachment": "open", "color": "#ff000080"}],
        "skins": {"default": {"hand": {
            "open": {"type": "region", "image": "Art/hand.png", "width": 0.5, "height": 0.25, "x": 0.1, "rotation": 45},
            "fist": {"type": "shape", "shape": {"kind": "circle", "radius": 0.2}, "color": "#00ff00"}}}},
        "animations": {"Grab": {"slots": {"hand": {
            "attachment": [{"time": 0.5, "name": "fist"}, {"time": 1, "name": null}],
            "color": [{"time": 0, "color": "#ffffff"}]}},
            "events": [{"time": 0.5, "name": "grab"}]}}})", "tiny.json");
    const BoneData& arm = data->Bones()[1];
    // The text gives the parent by name; it is stored as a position in the bone list, here 0 for
    // root.
    EXPECT_EQ(arm.parent, 0);
    EXPECT_EQ((std::vector<float>{arm.x, arm.y, arm.rotation, arm.scaleX, arm.scaleY, arm.length}),
              (std::vector<float>{1, 2, 30, 2, 3, 4}));
    const SlotData& hand = data->Slots()[0];
    EXPECT_EQ(hand.attachment, "open");
    // The last two digits of the colour are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(hand.color.a, 128 / 255.0f, 1e-6);
    ASSERT_NE(data->DefaultSkin(), nullptr);
    const Attachment* open = data->DefaultSkin()->GetAttachment(0, "open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->kind, AttachmentKind::Region);
    EXPECT_EQ(open->image, "Art/hand.png");
    EXPECT_FLOAT_EQ(open->rotation, 45);
    const Attachment* fist = data->DefaultSkin()->GetAttachment(0, "fist");
    ASSERT_NE(fist, nullptr);
    // The shape is kept as JSON, so the parsed number equals the literal and needs no tolerance.
    EXPECT_EQ(fist->shape["radius"], 0.2);
    EXPECT_EQ(fist->color, (Color{0, 1, 0, 1}));
    const Animation* grab = data->FindAnimation("Grab");
    ASSERT_NE(grab, nullptr);
    // The event is at 0.5 and the last attachment key at 1, so the duration is 1.
    EXPECT_FLOAT_EQ(grab->Duration(), 1) << "without a duration the last key ends the animation";
    // A null name is legal and loads as an empty optional, while a key that leaves the name out is
    // refused.
    EXPECT_FALSE(grab->Slots()[0].attachment[1].name.has_value());
    EXPECT_EQ(grab->Events()[0].name, "grab");
}

TEST(SkeletonJson, MissingFileIsAnError) {
    // A file that cannot be found throws the same type as bad content, so a caller can catch one
    // type for both.
    EXPECT_THROW(SkeletonData::FromFile("/nonexistent/Skeleton.json"), SkeletonDataError);
}
