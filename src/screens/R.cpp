/*
 * Asks the current Localization for a fixed key on every call and keeps nothing, so a string
 * fetched before a change of culture must be fetched again.
 */
#include "screens/R.h"

#include "screens/Localization.h"

namespace {

std::string Text(std::string_view key) {
    return Korvel::Localization::Localization::Current().Get(R::localize::category, key);
}

}  // namespace

std::string R::localize::play() { return Text(PLAY); }
std::string R::localize::store() { return Text(STORE); }
std::string R::localize::battle() { return Text(BATTLE); }
std::string R::localize::library() { return Text(LIBRARY); }
std::string R::localize::artifact() { return Text(ARTIFACT); }
