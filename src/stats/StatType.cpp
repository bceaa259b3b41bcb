/*
 * Maps each listed StatType to its name, for use in texts such as StatCollection's warnings.
 */
#include "stats/StatType.h"

std::string StatTypeName(StatType type) {
    switch (type) {
        case StatType::None: return "None";
        case StatType::Attack: return "Attack";
        case StatType::AttackSpeed: return "AttackSpeed";
        case StatType::MoveSpeed: return "MoveSpeed";
        case StatType::CritChance: return "CritChance";
        case StatType::CritDamage: return "CritDamage";
        case StatType::Health: return "Health";
        case StatType::FreezeChance: return "FreezeChance";
        case StatType::BonusExp: return "BonusExp";
        case StatType::Shield: return "Shield";
        case StatType::PercentDamage: return "PercentDamage";
        case StatType::Cooldown: return "Cooldown";
        case StatType::Duration: return "Duration";
        case StatType::PercentRegenHealth: return "PercentRegenHealth";
        case StatType::PercentShield: return "PercentShield";
    }
    // Reached only by a value cast from outside the list: 15 gives "15". With no default label
    // above, compilers that check enum switches can report an enumerator without a case.
    return std::to_string(static_cast<int>(type));
}
