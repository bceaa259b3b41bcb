/*
 * Fixes the serializable dictionary to text keys and 32-bit integer values.
 */
#pragma once
#include <cstdint>
#include <string>

#include "data/CsvTools/SerializableDictionary.h"

namespace Korvel::CsvTools {

class StringIntDictionary : public SerializableDictionary<std::string, std::int32_t> {};

}  // namespace Korvel::CsvTools
