#pragma once
// The scene's asset loader: every path it is asked for is looked up once per scene, found or not,
// and remembered until the scene goes. The assets themselves belong to the run's asset store
// (Resources); the cache only shares them, so a table kept by a persistent service outlives it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "data/LevelDesignData.h"
#include "data/LuckySpinData.h"
#include "data/SoundData.h"
#include "frame/SingletonMono.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"

class LoadResourcesController : public SingletonMono<LoadResourcesController> {
public:
    /// The asset at `path` + `fileName` if it is a T; null when it does not exist or is another type.
    template <class T> std::shared_ptr<T> Load(std::string_view path, std::string_view fileName) {
        std::string key = std::string(path) + std::string(fileName);
        auto it = resourceCache.find(key);
        if (it == resourceCache.end()) {
            std::shared_ptr<T> asset = vel::Resources::Load<T>(key);
            it = resourceCache.emplace(std::move(key), CachedAsset{typeid(T), std::move(asset)}).first;
        }
        if (it->second.type != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(it->second.asset);
    }

    /// "Configuration/SoundData".
    std::shared_ptr<SoundData> LoadSoundData();
    /// "Configuration/LevelDesign<id>": the level-design table of a segment.
    std::shared_ptr<LevelDesignData> LoadLevelDesignDataBySegment(int id);
    /// "Configuration/LuckySpinData".
    std::shared_ptr<LuckySpinData> LoadDataLuckySpin();
    /// "Prefabs/Levels/Level<level>": a level template by design id.
    std::shared_ptr<vel::Template> LoadLevel(int level);

private:
    struct CachedAsset {
        std::type_index type;          ///< the type it was first asked for
        std::shared_ptr<void> asset;   ///< null: the asset does not exist
    };
    std::map<std::string, CachedAsset, std::less<>> resourceCache;
};
