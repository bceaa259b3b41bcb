/*
 * Checks how JsonRecord turns a struct into JSON text and back, using nothing but the struct's
 * Fields method. Player holds many kinds of member, with starting values that let a test tell a
 * kept member from one that was read. FromJsonText is lenient: it warns about a bad member and
 * reads the rest, and it returns false only when the text as a whole cannot be used. The last test
 * runs the same Fields through ReadFields, which throws on a bad value, and through CopyFields.
 */
#include <gtest/gtest.h>

#include "AssetsTestComponents.h"
#include "platform/assets/JsonRecord.h"

using namespace vel;
using AssetsTest::Mood;

namespace {

struct Item {
    int id = 0;
    std::vector<int> counts;
    void Fields(FieldVisitor& f) { f("id", id); f("counts", counts); }
};

struct Player {
    int currentLevel = 1;
    bool isRate = false;
    float volume = 1;
    double balance = 0.5;
    std::string name = "guest";
    Mood mood = Mood::Calm;
    std::uint8_t small = 4;
    std::int64_t ticks = 0;
    // Starts with one element, so a test can tell a list that was emptied from one that was left
    // alone.
    std::vector<Item> items{Item{1, {2}}};
    std::optional<int> best;
    Vector2 spot;
    std::vector<bool> doors{false, true};  // packed bits: elements have no address
    void Fields(FieldVisitor& f) {
        f("currentLevel", currentLevel); f("isRate", isRate); f("volume", volume); f("balance", balance);
        f("name", name); f("mood", mood); f("small", small); f("ticks", ticks); f("items", items);
        f("best", best); f("spot", spot); f("doors", doors);
    }
};

}  // namespace

TEST(JsonRecordTest, RoundTripKeepsDeclarationOrderAndWritesEnumsAsNumbers) {
    Player p;
    p.currentLevel = 7;
    p.isRate = true;
    // The expected text has 0.1, the shortest form that reads back as the same float; widened to
    // double it would show extra digits.
    p.volume = 0.1f;
    p.name = "Ann";
    p.mood = Mood::Angry;
    // Far beyond 32 bits, so it must be written and read as a 64-bit whole number, with no
    // exponent.
    p.ticks = 638000000000000000;
    p.items = {Item{3, {1, 2}}, Item{4, {}}};
    p.best = 12;
    // The whole value -2 is expected as -2.0, because members of a floating type keep a decimal
    // part in the text.
    p.spot = {1.5f, -2};
    p.doors = {true, false, true};
    std::string text = JsonRecord::ToJsonText(p);
    EXPECT_EQ(text,
              R"({"currentLevel":7,"isRate":true,"volume":0.1,"balance":0.5,"name":"Ann","mood":1,"small":4,)"
              R"("ticks":638000000000000000,"items":[{"id":3,"counts":[1,2]},{"id":4,"counts":[]}],"best":12,"spot":[1.5,-2.0],)"
              R"("doors":[true,false,true]})");
    Player back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(JsonRecord::FromJsonText(text, back, &warnings));
    EXPECT_TRUE(warnings.empty());
    // Writing the copy again and comparing the texts covers every visited member in one check.
    EXPECT_EQ(JsonRecord::ToJsonText(back), text);
    EXPECT_EQ(back.volume, 0.1f);
    EXPECT_EQ(back.doors, (std::vector<bool>{true, false, true}));
}

// A member that cannot be read keeps its value and gives one warning, while unknown members are
// ignored silently. Some values convert: 3.0 is accepted for an int but 2.5 is not, and 300 does
// not fit the 8-bit member, so its 4 stays. For a list, null empties it and an object leaves it
// alone. A bad element inside a list takes its type's default, so [1,"x",3] becomes 1, 0, 3.
TEST(JsonRecordTest, LenientReadingRules) {
    struct Case {
        const char* text;
        std::function<bool(const Player&)> check;
        const char* warnedMember;  // "" when no warning is expected
    };
    const Case cases[] = {
        {"{}", [](const Player& p) { return p.currentLevel == 1 && p.name == "guest" && p.items.size() == 1; }, ""},
        {R"({"currentLevel":5,"unknown":{"x":1}})", [](const Player& p) { return p.currentLevel == 5; }, ""},
        {R"({"currentLevel":"five","name":"Bo"})", [](const Player& p) { return p.currentLevel == 1 && p.name == "Bo"; }, "currentLevel"},
        {R"({"currentLevel":2.5})", [](const Player& p) { return p.currentLevel == 1; }, "currentLevel"},
        {R"({"currentLevel":3.0})", [](const Player& p) { return p.currentLevel == 3; }, ""},
        {R"({"small":300})", [](const Player& p) { return p.small == 4; }, "small"},
        {R"({"small":-1})", [](const Player& p) { return p.small == 4; }, "small"},
        {R"({"isRate":1})", [](const Player& p) { return !p.isRate; }, "isRate"},
        {R"({"volume":1e300})", [](const Player& p) { return p.volume == 1; }, "volume"},
        {R"({"mood":1})", [](const Player& p) { return p.mood == Mood::Angry; }, ""},
        {R"({"mood":"Angry"})", [](const Player& p) { return p.mood == Mood::Angry; }, ""},
        {R"({"mood":9})", [](const Player& p) { return p.mood == Mood::Calm; }, "mood"},
        {R"({"items":null})", [](const Player& p) { return p.items.empty(); }, ""},
        {R"({"items":{"id":1}})", [](const Player& p) { return p.items.size() == 1 && p.items[0].id == 1; }, "items"},
        {R"({"items":[{"id":"a","counts":[5]}]})", [](const Player& p) { return p.items[0].id == 0 && p.items[0].counts == std::vector<int>{5}; }, "items[0].id"},
        {R"({"items":[{"counts":[1,"x",3]}]})", [](const Player& p) { return p.items[0].counts == std::vector<int>{1, 0, 3}; }, "items[0].counts[1]"},
        {R"({"best":null})", [](const Player& p) { return !p.best; }, ""},
        {R"({"best":"x"})", [](const Player& p) { return !p.best; }, "best"},
        {R"({"spot":{"x":2,"y":3}})", [](const Player& p) { return p.spot == Vector2(2, 3); }, ""},
        {R"({"doors":[]})", [](const Player& p) { return p.doors.empty(); }, ""},
        {R"({"doors":[true,1,true]})", [](const Player& p) { return p.doors == std::vector<bool>{true, false, true}; }, "doors[1]"},
        {R"({"doors":true})", [](const Player& p) { return p.doors == std::vector<bool>{false, true}; }, "doors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Player p;
        std::vector<std::string> warnings;
        // Reading succeeds even in the rows with a bad member; a false result is kept for text
        // that is no object.
        ASSERT_TRUE(JsonRecord::FromJsonText(c.text, p, &warnings));
        EXPECT_TRUE(c.check(p));
        // An empty warnedMember has the terminating zero as its first character, so this picks the
        // rows that expect a warning.
        if (*c.warnedMember) {
            ASSERT_EQ(warnings.size(), 1u);
            // The quotes on both sides make the full path match, so a warning naming only 'items'
            // would not pass for 'items[0].id'.
            EXPECT_NE(warnings[0].find(std::string("'") + c.warnedMember + "'"), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings[0]);
        }
    }
}

TEST(JsonRecordTest, TextThatIsNotAnObjectLeavesTheRecordAlone) {
    // The last text is well formed, but 1e999 is too large for a double, so the whole parse fails.
    // That differs from the 1e300 row above, which parses and is then refused for a float member
    // alone.
    for (const char* text : {"", "not json", "[1,2]", "3", "{\"currentLevel\":", "{\"currentLevel\":1e999}"}) {
        Player p;
        // 9 differs from the starting value 1, so finding it afterwards shows the record was
        // neither filled nor reset.
        p.currentLevel = 9;
        std::vector<std::string> warnings;
        EXPECT_FALSE(JsonRecord::FromJsonText(text, p, &warnings)) << text;
        EXPECT_EQ(p.currentLevel, 9);
        EXPECT_EQ(warnings.size(), 1u) << text;
    }
}

TEST(JsonRecordTest, ABoolListIsReadStrictlyAndCopiedLikeAnyOtherList) {
    Player p;
    auto fields = [&p](FieldVisitor& v) { p.Fields(v); };
    try {
        // With default options the first bad value throws a FieldError naming the element, counted
        // from 0, hence doors[2].
        ReadFields(nlohmann::json::parse(R"({"doors":[false,false,"yes"]})"), fields, FieldReadOptions{});
        FAIL() << "a text in a list of bools was accepted";
    } catch (const FieldError& e) {
        EXPECT_EQ(e.field(), "doors[2]");
        EXPECT_NE(std::string(e.what()).find("expected true or false, found string \"yes\""), std::string::npos) << e.what();
    }

    Player from;
    from.doors = {true, true, false, true};
    Player to;
    // Source and target are each given as a visiting function, so the copy needs no knowledge of
    // Player. The target's two starting elements must be replaced by the four from the source.
    CopyFields([&from](FieldVisitor& v) { from.Fields(v); }, [&to](FieldVisitor& v) { to.Fields(v); });
    EXPECT_EQ(to.doors, from.doors);
}
