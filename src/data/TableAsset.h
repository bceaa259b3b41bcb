#pragma once
// Table assets are imported from their text when first loaded by path. A table that cannot be
// imported is logged (the error names the table, the line and the column) and loads as nothing.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/TableImportError.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace TableAsset {

/// Reads `file` and fills a new T with `(table.*import)(text, assetPath)`; null after an error line.
template <class T, class Fill>
std::shared_ptr<T> Import(const std::filesystem::path& file, std::string_view assetPath, Fill import) {
    std::optional<std::string> text = vel::ReadTextFile(file);
    if (!text) return nullptr;
    auto table = std::make_shared<T>();
    try {
        std::invoke(import, *table, std::string_view(*text), assetPath);
    } catch (const TableImportError& e) {
        vel::Log::Errorf("table not imported from '{}': {}", file.string(), e.what());
        return nullptr;
    }
    return table;
}

}  // namespace TableAsset
