#pragma once
// The wallet: reads and changes the player's counted resources in the record's inventory, saves
// the record on every add, reports every add and spend, and posts the currency change events.
// Failures inside an add or a spend are logged as errors and never reach the caller.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/SingletonMonoDontDestroy.h"
#include "resources/Item.h"
#include "resources/ItemStack.h"
#include "resources/TypeActionResources.h"
#include "resources/TypeResources.h"
#include "resources/TypeResourcesValue.h"
#include "resources/UserResource.h"

class DataCreatePlayer;

class ResourcesUtil : public SingletonMonoDontDestroy<ResourcesUtil> {
public:
    std::map<TypeResources, std::unique_ptr<UserResource>> resourceDict;

    /// Binds the wallet to the game manager's record (its inventory lists, by reference).
    void InitResources();

    void AddResource(TypeResources resourcesType, std::int32_t id, std::int64_t value, const std::string& source,
                     bool isBuy, bool isSave);
    void AddResource(const Item& item, const std::string& source, bool isBuy, bool isSave);
    void AddResource(const std::vector<Item>& items, const std::string& source, bool isBuy, bool isSave);
    void SubResource(TypeResources type, std::int32_t idItemOrIdInventory, std::int64_t value, const std::string& source,
                     const std::string& sourceId, bool save);
    void SubResource(const Item& item, const std::string& source, const std::string& sourceId, bool save);

    /// True for the kind None; throws std::out_of_range for a kind the wallet does not hold.
    bool CheckResource(TypeResources type, std::int32_t id, std::int64_t value);
    bool CheckResource(const Item& item);
    bool ContainStat(TypeResources statType) const { return resourceDict.count(statType) != 0; }

    std::int64_t GetResource(TypeResourcesValue type);
    std::int64_t GetResourceGold() { return GetResource(TypeResourcesValue::Gold); }
    std::int64_t GetResourceGem() { return GetResource(TypeResourcesValue::Gem); }
    std::int64_t GetResourceStamina() { return GetResource(TypeResourcesValue::Stamina); }
    std::int64_t GetResourceKey() { return GetResource(TypeResourcesValue::KeyGacha); }
    std::vector<ItemStack> GetResourceArtifact();
    std::vector<ItemStack> GetResourceArtifactFragment();

private:
    template <class R> R& GetOrCreate(TypeResources kind);
    UserResource* Find(TypeResources kind) const;
    bool BoundToCurrentRecord() const;
    void Report(TypeResources type, std::int32_t id, std::int64_t value, const std::string& source,
                TypeActionResources action) const;

    std::weak_ptr<DataCreatePlayer> boundRecord_;
};
