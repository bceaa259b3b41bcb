/*
 * Ties each language number to its name: the enum holds the numbers, the table the names, and both
 * lookups and the platform's enum support draw on that one table. SystemLanguageName uses the
 * number as an index into it, so an entry's position and its value must stay equal. The names are
 * also what gets stored, so after a rename an old stored setting no longer parses and the start
 * falls back to the device language.
 */
#pragma once
// The device-language values, numbered as the language table and the stored "LanguageSetting" expect.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

// The values run from 0 without gaps. A value put in the middle would shift those after it, and
// the table rows would have to move with them.
enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    // Separate from the simplified and traditional values at 40 and 41; kTextLanguages lists those
    // two and not this one.
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    // The highest value, so the table needs 42 + 1 = 43 rows. If the array size grew without a new
    // row, the spare entry would hold an empty name and value 0, and ParseSystemLanguage("") would
    // return Afrikaans.
    Unknown = 42,
};

/// Every value with its name, in numeric order.
inline constexpr std::array<std::pair<std::string_view, SystemLanguage>, 43> kSystemLanguageNames{{
    {"Afrikaans", SystemLanguage::Afrikaans},
    {"Arabic", SystemLanguage::Arabic},
    {"Basque", SystemLanguage::Basque},
    {"Belarusian", SystemLanguage::Belarusian},
    {"Bulgarian", SystemLanguage::Bulgarian},
    {"Catalan", SystemLanguage::Catalan},
    {"Chinese", SystemLanguage::Chinese},
    {"Czech", SystemLanguage::Czech},
    {"Danish", SystemLanguage::Danish},
    {"Dutch", SystemLanguage::Dutch},
    {"English", SystemLanguage::English},
    {"Estonian", SystemLanguage::Estonian},
    {"Faroese", SystemLanguage::Faroese},
    {"Finnish", SystemLanguage::Finnish},
    {"French", SystemLanguage::French},
    {"German", SystemLanguage::German},
    {"Greek", SystemLanguage::Greek},
    {"Hebrew", SystemLanguage::Hebrew},
    {"Hungarian", SystemLanguage::Hungarian},
    {"Icelandic", SystemLanguage::Icelandic},
    {"Indonesian", SystemLanguage::Indonesian},
    {"Italian", SystemLanguage::Italian},
    {"Japanese", SystemLanguage::Japanese},
    {"Korean", SystemLanguage::Korean},
    {"Latvian", SystemLanguage::Latvian},
    {"Lithuanian", SystemLanguage::Lithuanian},
    {"Norwegian", SystemLanguage::Norwegian},
    {"Polish", SystemLanguage::Polish},
    {"Portuguese", SystemLanguage::Portuguese},
    {"Romanian", SystemLanguage::Romanian},
    {"Russian", SystemLanguage::Russian},
    {"SerboCroatian", SystemLanguage::SerboCroatian},
    {"Slovak", SystemLanguage::Slovak},
    {"Slovenian", SystemLanguage::Slovenian},
    {"Spanish", SystemLanguage::Spanish},
    {"Swedish", SystemLanguage::Swedish},
    {"Thai", SystemLanguage::Thai},
    {"Turkish", SystemLanguage::Turkish},
    {"Ukrainian", SystemLanguage::Ukrainian},
    {"Vietnamese", SystemLanguage::Vietnamese},
    {"ChineseSimplified", SystemLanguage::ChineseSimplified},
    {"ChineseTraditional", SystemLanguage::ChineseTraditional},
    {"Unknown", SystemLanguage::Unknown},
}};

/// The value's name as stored under "LanguageSetting" ("ChineseTraditional"); "Unknown" for a value out of range.
std::string_view SystemLanguageName(SystemLanguage language);

/// The value with exactly this name; nothing for any other text, numbers included.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

// A specialization must be declared before the first use that would instantiate the template for
// this enum, which is why it sits beside the enum.
template <> struct vel::EnumNames<SystemLanguage> {
    static constexpr auto values = kSystemLanguageNames;
};
