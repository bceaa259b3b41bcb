/*
 * Fixes both the keys and the values of the serializable dictionary to text.
 */
#pragma once
#include <string>

#include "data/CsvTools/SerializableDictionary.h"

namespace Korvel::CsvTools {

class StringStringDictionary : public SerializableDictionary<std::string, std::string> {};

}  // namespace Korvel::CsvTools
