// Assets broken the way a level designer breaks them: each fault is one error line, however often
// the asset is asked for, naming the file (with line and column for a syntax error) and the
// template and object that used it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/LevelDesignData.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"
#include "screens/CultureInfo.h"
#include "screens/Localization.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

// The expected error texts contain full paths, so the same root is used for loading the assets and
// for the comparison.
const std::string kRoot = std::string(VELMORA_TEST_FIXTURES) + "/broken_assets";

// The members are public because the case table's functions reach them through a BrokenAssetsTest
// reference, and a derived test class may not use protected members that way.
class BrokenAssetsTest : public test::EngineTest {
public:
    BrokenAssetsTest() {
        engine().AddAssetRoot(kRoot, true);
        // Frames need a device to draw on, and a missing sprite or unknown animation should be met
        // in drawing as well as in building.
        RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>());
    }
    // Builds the template twice and draws, so that a fault met again and again shows.
    void ShowTwice(const char* path) {
        // Two builds with three frames each give a fault several chances to be logged again, once
        // per build or once per frame.
        for (int i = 0; i < 2; ++i) {
            Instantiate(path);
            engine().RunFrames(3);
        }
    }
};

TEST_F(BrokenAssetsTest, EachFaultIsOneLineNamingTheFileAndWhoUsedIt) {
    struct Case {
        const char* fault;
        // How the asset is used. Most cases build a template, while the table and the language
        // file are asked for directly.
        std::function<void(BrokenAssetsTest&)> use;
        std::vector<std::string> named;  // every part the one line must hold
    };
    // Where one asset uses another, the line must name both ends: the template and object that
    // asked, and the broken or missing thing. For a syntax error the line and column belong to the
    // inner file.
    const Case cases[] = {
        {"syntax error in a template placed in another",
         [](BrokenAssetsTest& t) { t.ShowTwice("Prefabs/UsesBrokenInner"); },
         {kRoot + "/Prefabs/UsesBrokenInner.json", "object 'UsesBrokenInner/Piece'", "field 'template'",
          kRoot + "/Prefabs/BrokenInner.json", "line 2, column 38"}},
        {"missing sprite", [](BrokenAssetsTest& t) { t.ShowTwice("Prefabs/MissingSprite"); },
         {"'MissingSprite/Canvas/Button' (vel.Image", kRoot + "/Prefabs/MissingSprite.json", "field 'sprite'",
          "'Sprites/Nope'"}},
        {"unknown animation", [](BrokenAssetsTest& t) { t.ShowTwice("Prefabs/UnknownAnimation"); },
         {"'UnknownAnimation/Figure' (vel.SkeletonAnimation", kRoot + "/Prefabs/UnknownAnimation.json",
          "no animation named \"Moonwalk\"", "Skeletons/Sample.json"}},
        {"unknown component", [](BrokenAssetsTest& t) { t.ShowTwice("Prefabs/UnknownComponent"); },
         {kRoot + "/Prefabs/UnknownComponent.json", "object 'UnknownComponent/Box'", "no component type 'vel.Teleporter'"}},
        {"syntax error in a skeleton", [](BrokenAssetsTest& t) { t.ShowTwice("Prefabs/BrokenSkeleton"); },
         {"'BrokenSkeleton/Figure' (vel.SkeletonAnimation", kRoot + "/Prefabs/BrokenSkeleton.json",
          kRoot + "/Skeletons/Broken.json", "line 2, column 26"}},
        {"syntax error in a sound recipe", [](BrokenAssetsTest& t) { t.ShowTwice("Prefabs/BrokenSound"); },
         {"'BrokenSound/Speaker' (vel.AudioSource", kRoot + "/Prefabs/BrokenSound.json", "field 'clip'",
          kRoot + "/Sounds/Broken.json", "line 2, column 28"}},
        {"a bad number in a table",
         [](BrokenAssetsTest&) {
             // One bad cell makes the whole table fail to load. The second request must give null
             // again without a second error line.
             for (int i = 0; i < 2; ++i) EXPECT_EQ(Resources::Load<LevelDesignData>("Configuration/LevelDesign7"), nullptr);
         },
         {kRoot + "/Configuration/LevelDesign7.csv", "line 3", "column \"level_id_origin\"", "\"1.5\" is not an integer"}},
        {"missing language file",
         [](BrokenAssetsTest&) {
             auto& localization = Korvel::Localization::Localization::Current();
             localization.set_localCultureInfo(Korvel::Localization::CultureInfo("de"));
             // Three lookups with two different keys, each giving an empty text. The missing file
             // is reported once, not once per key.
             for (const char* key : {"level", "next", "level"}) EXPECT_EQ(localization.Get("localize", key), "");
         },
         {"Localization/de/localize: no language file", "Localization/de/localize.json", "culture de"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Empties the log kept from earlier cases, so that the count below covers this fault
        // alone.
        log().ring().Clear();
        c.use(*this);
        std::vector<LogLine> errors;
        for (const LogLine& line : log().ring().Lines())
            if (line.level == LogLevel::Error) errors.push_back(line);
        // The message is built just when the check fails. The list then holds either no lines or
        // at least two, so errors[1] exists whenever it is read. Stopping here also protects
        // errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error line") : errors[0].text + " / " + errors[1].text);
        // Looks for each part on its own, so the wording around the parts and their order in the
        // line may change.
        for (const std::string& part : c.named) EXPECT_NE(errors[0].text.find(part), std::string::npos) << part << " in " << errors[0].text;
    }
}

}  // namespace
}  // namespace vel
