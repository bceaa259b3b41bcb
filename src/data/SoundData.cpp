/*
 * Reads the sound table from JSON text and checks each member before storing it. LoadJson tests
 * the nesting depth, parses the text and hands each array entry to ReadElement, which picks a
 * converter by member name. The converters receive a text telling where the value sits, so that a
 * TableImportError can name the entry and the member.
 */
#include "data/SoundData.h"
#include "platform/assets/JsonLimits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <string>

#include "data/TableAsset.h"
#include "data/TableImportError.h"

namespace {

using Json = nlohmann::json;

// Names must match exactly, and a number is refused even when it equals an enumerator's value.
template <class E> E EnumByName(const Json& value, const std::string& where) {
    if (value.is_string()) {
        for (const auto& [name, e] : vel::EnumNames<E>::values)
            if (name == value.get<std::string>()) return e;
    }
    throw TableImportError(fmt::format("{}: {} is not one of the names", where, vel::JsonQuote(value)));
}

float Number(const Json& value, const std::string& where, float min, float max) {
    if (!value.is_number()) throw TableImportError(fmt::format("{}: {} is not a number", where, vel::JsonQuote(value)));
    double number = value.get<double>();
    // Both ends are allowed. The negated form also refuses NaN, for which each comparison is
    // false.
    if (!(number >= min && number <= max))
        throw TableImportError(fmt::format("{}: {} is outside {} to {}", where, vel::JsonQuote(value), min, max));
    return static_cast<float>(number);
}

bool Flag(const Json& value, const std::string& where) {
    if (!value.is_boolean()) throw TableImportError(fmt::format("{}: {} is not true or false", where, vel::JsonQuote(value)));
    return value.get<bool>();
}

SoundElement ReadElement(const Json& entry, const std::string& where) {
    if (!entry.is_object()) throw TableImportError(where + ": an entry must be an object");
    // Checked up front because the loop below sees only members that are present; the optional
    // ones left out keep SoundElement's defaults, such as a volume of 1.
    for (const char* required : {"soundName", "audioType", "clip"})
        if (!entry.contains(required)) throw TableImportError(fmt::format("{}: \"{}\" is missing", where, required));
    SoundElement element;
    for (const auto& [key, value] : entry.items()) {
        std::string at = fmt::format("{}, \"{}\"", where, key);
        if (key == "soundName") element.soundName = EnumByName<Korvel::Sound::SoundName>(value, at);
        else if (key == "audioType") element.audioType = EnumByName<Korvel::Sound::AudioType>(value, at);
        else if (key == "clip") {
            // The type is tested first because get<std::string> on another type throws the JSON
            // library's own exception, which TableAsset::Import does not catch.
            if (!value.is_string() || value.get<std::string>().empty())
                throw TableImportError(at + ": the clip must be an asset path");
            element.clip.path = value.get<std::string>();
        }
        else if (key == "volume") element.volume = Number(value, at, 0, 1);
        else if (key == "loop") element.loop = Flag(value, at);
        else if (key == "persist") element.persist = Flag(value, at);
        else if (key == "fadeInSeconds") element.fadeInSeconds = Number(value, at, 0, 3600);
        else if (key == "fadeOutSeconds") element.fadeOutSeconds = Number(value, at, 0, 3600);
        else throw TableImportError(at + ": unknown member");
    }
    return element;
}

}  // namespace

void SoundData::LoadJson(std::string_view json, std::string_view source) {
    // Runs before the parse so that text nested too deeply is refused before a document is built
    // from it. The parse_error becomes a TableImportError, the type that TableAsset::Import logs
    // and turns into null.
    try {
        vel::CheckJsonDepth(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw TableImportError(fmt::format("{}: {}", source, e.what()));
    }
    // With exceptions switched off, a syntax error gives a discarded value, which the next line
    // tests.
    Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) throw TableImportError(fmt::format("{}: not valid JSON", source));
    // The order of the tests matters: operator[] is reached only for an object that has the
    // member, since on a missing key it would insert a null.
    if (!document.is_object() || !document.contains("soundElements") || !document["soundElements"].is_array())
        throw TableImportError(fmt::format("{}: needs an array \"soundElements\"", source));
    std::vector<SoundElement> elements;
    const Json& entries = document["soundElements"];
    // Positions count from 0, so a fault in the third entry is reported at soundElements[2].
    for (std::size_t i = 0; i < entries.size(); ++i)
        elements.push_back(ReadElement(entries[i], fmt::format("{} soundElements[{}]", source, i)));
    // Reached only when every entry was read, so a fault in a late entry leaves the previous table
    // in place.
    soundElements = std::move(elements);
}

std::shared_ptr<SoundData> vel::AssetTraits<SoundData>::Load(const std::filesystem::path& file,
                                                             std::string_view assetPath) {
    return TableAsset::Import<SoundData>(file, assetPath, &SoundData::LoadJson);
}
