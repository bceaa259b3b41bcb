#pragma once
// The interface language of the run and the lookup of its texts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/CultureInfo.h"
#include "screens/LanguageAssetLoader.h"
#include "screens/LocalizeProvider.h"

namespace Korvel::Localization {

/// Arguments of CultureInfoChanged: none.
struct EventArgs {};

class Localization {
public:
    using ChangedHandler = std::function<void(Localization& sender, const EventArgs& args)>;

    /// Handlers of a change of culture; adding or removing during a raise affects the next one.
    class ChangedEvent {
    public:
        using Id = std::uint64_t;
        Id Add(ChangedHandler handler);
        void Remove(Id id);
        void Raise(Localization& sender) const;

    private:
        std::vector<std::pair<Id, ChangedHandler>> handlers_;
        Id nextId_ = 1;
    };

    /// The single instance of the current engine, made on first use with the culture "en".
    static Localization& Current();

    const CultureInfo& localCultureInfo() const { return cultureInfo; }
    /// Nothing, or the current culture, changes nothing; another culture empties the text store,
    /// logs "language: <name>" and raises CultureInfoChanged.
    void set_localCultureInfo(const std::optional<CultureInfo>& value);

    std::string Get(std::string_view category, std::string_view key) { return localizeProvider.Get(category, key); }

    ChangedEvent& CultureInfoChanged() { return cultureInfoChanged; }

    /// Where language assets are read from (default: ReadLanguageAsset); replacing it empties the text store.
    void SetAssetLoader(LanguageAssetLoader loader);
    const LanguageAssetLoader& assetLoader() const { return assetLoader_; }

    LocalizeProvider& provider() { return localizeProvider; }

private:
    friend struct LocalizationStatics;
    Localization();

    CultureInfo cultureInfo;
    ChangedEvent cultureInfoChanged;
    LocalizeProvider localizeProvider;
    LanguageAssetLoader assetLoader_;
};

}  // namespace Korvel::Localization
