/*
 * Holds the current culture and the asset loader for each engine, and tells subscribers when the
 * culture changes.
 */
#include "screens/Localization.h"

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "screens/Locale.h"

namespace Korvel::Localization {

/// The static state of Localization, one per engine.
struct LocalizationStatics {
    std::unique_ptr<Localization> _instance;
    std::mutex InstanceLock;

    Localization& Instance() {
        // The lock covers only the lookup and first creation; use of the returned object is not
        // guarded by it.
        std::lock_guard lock(InstanceLock);
        if (!_instance) _instance.reset(new Localization());
        return *_instance;
    }
};

Localization::Localization()
    : cultureInfo(Locale::DefaultCultureInfo()), localizeProvider(*this), assetLoader_(ReadLanguageAsset) {}

Localization& Localization::Current() { return vel::Engine::Current().Static<LocalizationStatics>().Instance(); }

void Localization::set_localCultureInfo(const std::optional<CultureInfo>& value) {
    // An empty value or the current culture stops here, so handlers don't run for a change that
    // changes nothing.
    if (!value || *value == cultureInfo) return;
    localizeProvider.ClearData();
    cultureInfo = *value;
    vel::Log::Info("language: " + cultureInfo.name());
    // Raised last, so handlers that read the culture see the new one, after ClearData has run.
    cultureInfoChanged.Raise(*this);
}

void Localization::SetAssetLoader(LanguageAssetLoader loader) {
    // An empty loader restores ReadLanguageAsset, so `assetLoader_` stays callable.
    assetLoader_ = loader ? std::move(loader) : LanguageAssetLoader(ReadLanguageAsset);
    localizeProvider.ClearData();
}

Localization::ChangedEvent::Id Localization::ChangedEvent::Add(ChangedHandler handler) {
    const Id id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void Localization::ChangedEvent::Remove(Id id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void Localization::ChangedEvent::Raise(Localization& sender) const {
    // Iterating over a copy means a handler removed during this round still runs in it, and one
    // added waits for the next Raise.
    const auto handlers = handlers_;  // a handler may add or remove handlers
    for (const auto& [id, handler] : handlers)
        if (handler) handler(sender, EventArgs{});
}

}  // namespace Korvel::Localization
