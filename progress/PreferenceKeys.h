#pragma once

// Every preference key the game uses. Each holds an integer; an absent key reads as 0.
namespace ph::PreferenceKeys {

inline constexpr const char* CurrentIndex = "Current Index";         // characters unlocked so far
inline constexpr const char* BathroomOfHouse1 = "BathroomOfHouse1";  // 1: first house's bathroom unlocked
inline constexpr const char* BathroomOfHouse2 = "BathroomOfHouse2";  // 1: second house's bathroom unlocked
inline constexpr const char* HouseUnlocked = "HouseUnlocked";        // 1: the second house is unlocked
inline constexpr const char* ConsentSet = "ConsentSet";  // 1 personalised ads, 0 declined, absent: not asked
inline constexpr const char* Consent = "Consent";        // 1: privacy pop-up acknowledged
inline constexpr const char* IsWeRated = "IsWeRated";    // 1: the player pressed rate

}  // namespace ph::PreferenceKeys
