/*
 * Subscribes to the linked stat on construction; a stat without IStatValueChange leaves
 * statConnection empty, so nothing is forwarded.
 */
#include "stats/StatLinker.h"

#include "stats/IStatValueChange.h"
#include "stats/Stat.h"

StatLinker::StatLinker(Stat& stat) : linkedStat(stat) {
    if (auto* announcing = dynamic_cast<IStatValueChange*>(&stat))
        statConnection = announcing->SubscribeOnValueChange([this](Stat&) { OnValueChange.Raise(*this); });
}
