/*
 * Binds the currency, artifact and fragment resources to the lists inside the game manager's
 * player record, then routes adds, spends and queries to them through resourceDict. InitResources
 * has to run once the record is loaded, and again if the game manager switches to another record,
 * because adds are refused while the two differ. An add changes the list, saves and then reports;
 * a spend reports first, then changes the list and saves if asked. List changes and saves run
 * inside Swallow, whereas CheckResource lets its exceptions reach the caller.
 */
#include "resources/ResourcesUtil.h"

#include <exception>
#include <stdexcept>

#include "analytics/BaseTracking.h"
#include "frame/DataCreatePlayer.h"
#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "resources/EnumText.h"
#include "resources/TypeActionResources.h"
#include "resources/UserResourceCollectionItem.h"
#include "resources/UserResourceItem.h"

VEL_REGISTER_COMPONENT(ResourcesUtil);

namespace {

// The ids are the numbers of TypeResourcesValue: 0 Gold, 1 Gem, 2 Stamina. Other currencies, such
// as Exp (3), have no event here and return early.
void PostCurrencyChange(std::int32_t id) {
    EventID event = EventID::None;
    if (id == 0) event = EventID::ChangeGold;
    if (id == 1) event = EventID::ChangeGem;
    if (id == 2) event = EventID::ChangeStamina;
    if (event == EventID::None) return;
    EventDispatcher& bus = EventDispatcher::Instance();
    EventDispatcherExtension::PostEvent(&bus, event);
}

void SaveRecord() {
    if (GameManager* game = GameManager::Instance()) game->SaveDataCreatePlayer();
}

// Runs one step of an add or a spend; a failure is the wallet's to log, never the caller's.
template <class Fn> void Swallow(const char* what, Fn&& fn) {
    // Catching around a single step lets the caller carry on with its next one, so a throwing add
    // does not stop the save that follows it.
    try {
        fn();
    } catch (const std::exception& e) {
        vel::Log::Errorf("wallet: {} failed: {}", what, e.what());
    } catch (...) {
        vel::Log::Errorf("wallet: {} failed", what);
    }
}

}  // namespace

// Returns the entry held for this kind if it is an R, otherwise puts a new R in its place, which
// destroys the old entry and leaves earlier pointers to it dangling. The type is set here, before
// the caller binds a list, because a collection's SetValue copies it onto the entries. Reusing the
// entry lets InitResources run again and simply rebind it.
template <class R> R& ResourcesUtil::GetOrCreate(TypeResources kind) {
    auto it = resourceDict.find(kind);
    if (it != resourceDict.end())
        if (auto* existing = dynamic_cast<R*>(it->second.get())) return *existing;
    auto made = std::make_unique<R>();
    made->type = kind;
    R& ref = *made;
    resourceDict[kind] = std::move(made);
    return ref;
}

UserResource* ResourcesUtil::Find(TypeResources kind) const {
    auto it = resourceDict.find(kind);
    return it == resourceDict.end() ? nullptr : it->second.get();
}

void ResourcesUtil::InitResources() {
    GameManager* game = GameManager::Instance();
    std::shared_ptr<DataCreatePlayer> record = game ? game->dataCreatePlayer : nullptr;
    if (!record) {
        // Returning here leaves any earlier binding in place, but BoundToCurrentRecord fails
        // without a current record, so adds are still refused.
        vel::Log::Error("wallet: InitResources with no player record loaded; the wallet stays unbound");
        return;
    }
    Inventory& inventory = record->Inventory();
    auto& currencies = GetOrCreate<UserResourceItem<ItemResources>>(TypeResources::Resources);
    // Aliasing pointers: the very lists of the record, keeping the record alive with them.
    currencies.SetValue(std::shared_ptr<std::vector<ItemResources>>(record, &inventory.resources));
    currencies.eventChangeValue = [](std::int32_t id, std::int64_t) { PostCurrencyChange(id); };

    auto& artifacts = GetOrCreate<UserResourceCollectionItem<ItemStack>>(TypeResources::Artifact);
    artifacts.SetValue(std::shared_ptr<std::vector<ItemStack>>(record, &inventory.artifacts));
    artifacts.eventChangeValue = [](std::int32_t, std::int64_t) { SaveRecord(); };

    auto& fragments = GetOrCreate<UserResourceCollectionItem<ItemStack>>(TypeResources::Fragment);
    fragments.SetValue(std::shared_ptr<std::vector<ItemStack>>(record, &inventory.fragments));
    fragments.eventChangeValue = [](std::int32_t, std::int64_t) { SaveRecord(); };
    // Set last, so that if a SetValue above throws, this record is not marked as bound.
    boundRecord_ = record;
}

// A live weak pointer alone proves little, since the bound lists keep their record alive even
// after the game manager has moved on to another. Hence the comparison with the record it holds
// now.
bool ResourcesUtil::BoundToCurrentRecord() const {
    GameManager* game = GameManager::Instance();
    auto bound = boundRecord_.lock();
    return bound && game && game->dataCreatePlayer == bound;
}

// Does nothing without a tracker or its firebase object. Numbers without a name are sent as
// digits: id 3 goes out as "Exp", id 9 as "9".
void ResourcesUtil::Report(TypeResources type, std::int32_t id, std::int64_t value, const std::string& source,
                           TypeActionResources action) const {
    BaseTracking* tracking = BaseTracking::Instance();
    if (!tracking || !tracking->firebase()) return;
    tracking->firebase()->UpdateResource(enum_text::Name(type), enum_text::Name(static_cast<TypeResourcesValue>(id)),
                                         source, value, action);
}

void ResourcesUtil::AddResource(TypeResources resourcesType, std::int32_t id, std::int64_t value,
                                const std::string& source, bool isBuy, bool /*isSave: every add saves*/) {
    if (!BoundToCurrentRecord()) {
        // Saved and reported as earned, the coins would be lost with a record the wallet never saw.
        vel::Log::Errorf("wallet: add of {} {}:{} before the wallet was bound to the player record; nothing added",
                         value, enum_text::Name(resourcesType), id);
        return;
    }
    Swallow("add", [&] {
        if (UserResource* resource = Find(resourcesType)) resource->AddValue(id, value);
    });
    // A separate step from the add, so that each failure is logged under its own name.
    Swallow("save after an add", [] { SaveRecord(); });
    Report(resourcesType, id, value, source,
           isBuy ? TypeActionResources::Buy : TypeActionResources::Earn);
}

void ResourcesUtil::AddResource(const Item& item, const std::string& source, bool isBuy, bool isSave) {
    AddResource(item.type, item.id, item.value, source, isBuy, isSave);
}

void ResourcesUtil::AddResource(const std::vector<Item>& items, const std::string& source, bool isBuy, bool isSave) {
    // Each item is added, saved and reported on its own, so three items cause three saves, and one
    // that fails does not hold back the rest.
    for (const Item& item : items) AddResource(item, source, isBuy, isSave);
}

void ResourcesUtil::SubResource(TypeResources type, std::int32_t idItemOrIdInventory, std::int64_t value,
                                const std::string& source, const std::string& /*sourceId*/, bool save) {
    Report(type, idItemOrIdInventory, value, source, TypeActionResources::Spend);
    Swallow("spend", [&] {
        UserResource* resource = Find(type);
        if (!resource) throw std::out_of_range("the wallet holds no " + enum_text::Name(type));
        resource->SubValue(idItemOrIdInventory, value);
        // Inside the same step as the subtraction, so a throw from SubValue skips the save.
        if (save) SaveRecord();
    });
}

void ResourcesUtil::SubResource(const Item& item, const std::string& source, const std::string& sourceId, bool save) {
    SubResource(item.type, item.id, item.value, source, sourceId, save);
}

// None is answered before the lookup because InitResources makes no entry for it. An exact balance
// is enough: holding 50 passes a check for 50 and fails one for 51. Before InitResources has run,
// the other kinds throw.
bool ResourcesUtil::CheckResource(TypeResources type, std::int32_t id, std::int64_t value) {
    if (type == TypeResources::None) return true;
    UserResource* resource = Find(type);
    if (!resource) throw std::out_of_range("CheckResource: the wallet holds no " + enum_text::Name(type));
    return resource->GetValue(id) >= value;
}

bool ResourcesUtil::CheckResource(const Item& item) { return CheckResource(item.type, item.id, item.value); }

// Gives 0 when currencies are not bound yet, where CheckResource would throw.
std::int64_t ResourcesUtil::GetResource(TypeResourcesValue type) {
    UserResource* resource = Find(TypeResources::Resources);
    return resource ? resource->GetValue(static_cast<std::int32_t>(type)) : 0;
}

// Returns a copy, so changing the result does not touch the record. A missing entry, or one of
// another class, gives an empty list.
std::vector<ItemStack> ResourcesUtil::GetResourceArtifact() {
    auto* r = dynamic_cast<UserResourceCollectionItem<ItemStack>*>(Find(TypeResources::Artifact));
    return r ? r->CollectionsValue() : std::vector<ItemStack>{};
}

std::vector<ItemStack> ResourcesUtil::GetResourceArtifactFragment() {
    auto* r = dynamic_cast<UserResourceCollectionItem<ItemStack>*>(Find(TypeResources::Fragment));
    return r ? r->CollectionsValue() : std::vector<ItemStack>{};
}
