// The wallet on a loaded player record: amounts, events, saving and reports.
#include <gtest/gtest.h>

#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/ProtectedPrefs.h"
#include "resources/ResourcesUtil.h"
#include "support/EngineFixture.h"
#include "../analytics/TrackingTestSupport.h"

using namespace tracking_test;

namespace {

// Loads a player before each test, because the wallet has no record to work on until
// LoadPlayerCreated has run. Tracking is started first and must be ready, so that the reports can
// be read back as events.
class Wallet : public vel::test::EngineTest {
protected:
    void SetUp() override {
        BaseTracking& tracking = StartTracking();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with wallet
        // still null.
        ASSERT_TRUE(WaitReady(engine(), tracking));
        GameManager::Instance()->LoadPlayerCreated();
        wallet = ResourcesUtil::Instance();
        // Registered after the load, so posted holds only what the tests cause. Each listener has
        // its own copy of e, and both append to one list, which keeps the order across gold and
        // gems.
        for (EventID e : {EventID::ChangeGold, EventID::ChangeGem})
            EventDispatcher::Instance().RegisterListener(e, [this, e](vel::Component*, const std::any&) { posted.push_back(e); });
    }
    // Reads gold from the saved record instead of asking the wallet, which shows that a change was
    // really stored. -1 means that there is no entry with id 0, as distinct from a stored balance
    // of 0.
    std::int64_t StoredGold() {
        auto r = UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
        for (const auto& entry : r->inventoryNew.resources)
            if (entry.idItem == 0) return entry.Value();
        return -1;
    }
    // Flattens each report to "category:name:value:type", for example "Resources:Gold:50:Earn", so
    // that a whole sequence compares in one line. The value must be held as a 64-bit integer, or
    // std::get throws.
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        for (const auto& e : Events("update_resouce"))
            out.push_back(Text(e, "item_category") + ":" + Text(e, "item_name") + ":" +
                          std::to_string(std::get<std::int64_t>(*e.Parameter("value"))) + ":" + Text(e, "type"));
        return out;
    }
    ResourcesUtil* wallet = nullptr;
    std::vector<EventID> posted;
};

TEST_F(Wallet, FirstCoinsEverAreAddedSavedPostedAndReported) {
    EXPECT_EQ(wallet->GetResourceGold(), 0);
    wallet->AddResource(TypeResources::Resources, 0, 50, "", false, true);
    EXPECT_EQ(wallet->GetResourceGold(), 50);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer->inventoryNew.resources.size(), 1u);
    EXPECT_EQ(StoredGold(), 50);
    wallet->AddResource(Item(TypeResources::Resources, 0, 0), "", false, false);  // 0 coins: still saved, posted, reported
    // The next to last argument is true only in this call, and only this report reads Buy instead
    // of Earn.
    wallet->AddResource(std::vector<Item>{Item("Resources:Gem:5")}, "", true, true);
    EXPECT_EQ(posted, (std::vector<EventID>{EventID::ChangeGold, EventID::ChangeGold, EventID::ChangeGem}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Resources:Gold:50:Earn", "Resources:Gold:0:Earn", "Resources:Gem:5:Buy"}));
}

TEST_F(Wallet, SpendsClampAtZeroAndAreAlwaysReported) {
    wallet->AddResource(TypeResources::Resources, 0, 20, "", false, true);
    // Drops the post caused by the add above, so the next check sees the spend alone.
    posted.clear();
    // Spending 30 out of 20 leaves 0, yet the report carries the 30 that was asked for, not the 20
    // that was there.
    wallet->SubResource(TypeResources::Resources, 0, 30, "", "", true);
    EXPECT_EQ(wallet->GetResourceGold(), 0);
    EXPECT_EQ(StoredGold(), 0);
    EXPECT_EQ(posted, std::vector<EventID>{EventID::ChangeGold});
    wallet->SubResource(Item(TypeResources::Resources, 1, 5), "", "", true);  // gems never received
    // With no gems to take from, nothing changes and no ChangeGem is posted, but the spend is
    // still reported.
    EXPECT_EQ(posted, std::vector<EventID>{EventID::ChangeGold});
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Resources:Gold:20:Earn", "Resources:Gold:30:Spend", "Resources:Gem:5:Spend"}));
}

TEST_F(Wallet, ChecksAndLimits) {
    // A cost of type None passes whatever the id and amount are.
    EXPECT_TRUE(wallet->CheckResource(TypeResources::None, 99, 1'000'000));
    EXPECT_FALSE(wallet->CheckResource(TypeResources::Resources, 0, 50));
    wallet->AddResource(TypeResources::Resources, 0, INT64_MAX, "", false, true);
    // INT64_MAX + 50 does not fit, so the balance stays at the maximum instead of wrapping to a
    // negative number.
    wallet->AddResource(TypeResources::Resources, 0, 50, "", false, true);
    EXPECT_EQ(wallet->GetResourceGold(), INT64_MAX);
    EXPECT_TRUE(wallet->CheckResource(Item(TypeResources::Resources, 0, 50)));
    wallet->AddResource(TypeResources::Artifact, 7, 3, "", false, true);
    // Artifacts have no floor: 3 - 5 leaves an entry of -2 in the list, where gold would stop at
    // 0.
    wallet->SubResource(TypeResources::Artifact, 7, 5, "", "", true);
    ASSERT_EQ(wallet->GetResourceArtifact().size(), 1u);
    EXPECT_EQ(wallet->GetResourceArtifact()[0].Value(), -2);
    EXPECT_TRUE(wallet->ContainStat(TypeResources::Fragment));
}

TEST_F(Wallet, FailuresAreLoggedNotThrown) {
    // Takes away the list for one type, so that the spend below fails inside the wallet and has to
    // be logged there.
    wallet->resourceDict.erase(TypeResources::Fragment);
    EXPECT_NO_THROW(wallet->SubResource(TypeResources::Fragment, 1, 1, "", "", true));
    EXPECT_EQ(Errors("wallet: spend failed"), 1u);
}

// Loads no player, so the test decides when the wallet gets its record.
class UnboundWallet : public vel::test::EngineTest {};

TEST_F(UnboundWallet, AddBeforeInitResourcesLosesNothingSilently) {
    BaseTracking& tracking = StartTracking();
    ASSERT_TRUE(WaitReady(engine(), tracking));
    int posts = 0;
    EventDispatcher::Instance().RegisterListener(EventID::ChangeGold, [&](vel::Component*, const std::any&) { ++posts; });
    // Without a record the add must leave no trace except one logged error: no post, no report and
    // nothing saved.
    ResourcesUtil::Instance()->AddResource(TypeResources::Resources, 0, 50, "", false, true);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(Events("update_resouce").empty());
    EXPECT_FALSE(vel::ProtectedPrefs::HasKey(UtilityGame::kRecordKey));
    EXPECT_EQ(Errors("before the wallet was bound"), 1u);
    // A reload replaces the record: the wallet follows the new one.
    GameManager::Instance()->LoadPlayerCreated();
    ResourcesUtil::Instance()->AddResource(TypeResources::Resources, 0, 50, "", false, true);
    GameManager::Instance()->LoadPlayerCreated();
    ResourcesUtil::Instance()->AddResource(TypeResources::Resources, 0, 25, "", false, true);
    // The first 50 survives the second load because the add saved it, and 25 more makes 75. The 50
    // added before any load is not in the sum, and posts counts only the two later adds.
    EXPECT_EQ(ResourcesUtil::Instance()->GetResourceGold(), 75);
    EXPECT_EQ(posts, 2);
}

}  // namespace
