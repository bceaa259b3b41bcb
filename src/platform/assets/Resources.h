#pragma once
// Assets by path: `Resources::Load<TextAsset>("Configuration/LevelDesign0")` looks for the file under
// each of the engine's asset roots in order, trying the extensions of the asset type in order.
// A type becomes loadable by specialising AssetTraits next to its definition:
//
//   template <> struct AssetTraits<SoundRecipe> {
//       static constexpr std::array extensions{".json"};
//       static std::shared_ptr<SoundRecipe> Load(const std::filesystem::path& file, std::string_view assetPath);
//   };
//
// Loaded assets are cached per engine until UnloadUnusedAssets finds nobody else holding them.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets/AssetErrors.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {

/// Specialise for every asset type; Load returns null (after logging why) when the file is unusable.
template <class T> struct AssetTraits;

class Resources {
public:
    /// The asset at `path`, or null when there is none (silently) or its file is unusable (one
    /// error line per asset and engine, however often it is asked for).
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        std::string error;
        std::shared_ptr<T> asset = Load<T>(path, error);
        if (!asset && !error.empty()) AssetErrors::Report(error);
        return asset;
    }

    /// The asset at `path`; null with `error` empty when there is none, or with the reason (file,
    /// line and column where the loader gives them) when the path is refused or the file cannot be
    /// used. Logs nothing, so that the caller can say in one line who wanted the asset. A file that
    /// failed is not read again until UnloadUnusedAssets.
    template <class T> static std::shared_ptr<T> Load(std::string_view path, std::string& error) {
        error.clear();
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto& store = Engine::Current().Static<Store>();
        if (auto it = store.assets.find(key); it != store.assets.end()) return std::static_pointer_cast<T>(it->second);
        if (auto it = store.failures.find(key); it != store.failures.end()) {
            error = it->second;
            return nullptr;
        }
        if (!IsValidPath(path)) {
            error = RefusalText(path);
            return nullptr;
        }
        for (const auto& file : Candidates(path, AssetTraits<T>::extensions)) {
            if (!IsFile(file)) continue;
            LogDiversion diversion;  // the loader's error lines become the reason
            std::shared_ptr<T> asset = AssetTraits<T>::Load(file, path);
            if (asset) {
                diversion.Release();
                store.assets.emplace(std::move(key), asset);
            } else {
                error = diversion.Text();
                if (error.empty()) error = file.string() + ": cannot be used";
                store.failures.emplace(std::move(key), error);
            }
            return asset;
        }
        return nullptr;
    }

    /// The first file that would serve `path` with one of `extensions`, if any.
    template <class Extensions>
    static std::optional<std::filesystem::path> FindFile(std::string_view path, const Extensions& extensions) {
        if (!CheckPath(path)) return std::nullopt;
        for (const auto& file : Candidates(path, extensions))
            if (IsFile(file)) return file;
        return std::nullopt;
    }

    /// Drops cached assets that nothing outside the cache holds any more.
    static void UnloadUnusedAssets();
    /// True for a relative "/"-separated path without ".." segments; logs an error line otherwise.
    static bool CheckPath(std::string_view path);
    /// The same test without the log line.
    static bool IsValidPath(std::string_view path);

private:
    using Key = std::pair<std::type_index, std::string>;
    struct Store {
        std::map<Key, std::shared_ptr<void>> assets;
        std::map<Key, std::string> failures;
    };
    static std::string RefusalText(std::string_view path);
    static std::map<Key, std::shared_ptr<void>>& Cache() { return Engine::Current().Static<Store>().assets; }
    static bool IsFile(const std::filesystem::path& file);

    template <class Extensions>
    static std::vector<std::filesystem::path> Candidates(std::string_view path, const Extensions& extensions) {
        std::vector<std::filesystem::path> out;
        for (const auto& root : Engine::Current().assetRoots())
            for (std::string_view ext : extensions) out.push_back(root / (std::string(path) + std::string(ext)));
        return out;
    }
};

/// The bytes of a text file: tables, language files, JSON.
struct TextAsset {
    std::string name;  // the file name without its extension
    std::string text;
    const std::string& bytes() const { return text; }
};

template <> struct AssetTraits<TextAsset> {
    static constexpr std::array<std::string_view, 3> extensions{".txt", ".json", ".csv"};
    static std::shared_ptr<TextAsset> Load(const std::filesystem::path& file, std::string_view assetPath);
};

/// Reads a whole file; nullopt (with an error line) when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

}  // namespace vel
