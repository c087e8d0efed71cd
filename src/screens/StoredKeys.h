#pragma once

#include <string>

// Every key the game keeps in the stored preferences, in one place. Values that index into
// something are read through the clamped reads, so that a stored value out of range plays as
// the nearest valid one; the store keeps what was written.
struct StoredKeys {
    static constexpr const char* Money = "Money";
    static constexpr const char* ExtraMoney = "ExtraMoney";
    static constexpr const char* ActiveSkin = "ActiveSkin";
    static constexpr const char* Name = "Name";
    static constexpr const char* Sound = "Sound";
    static constexpr const char* Vibro = "Vibro";
    static constexpr const char* Water = "Water";
    static constexpr const char* Level = "Level";
    static constexpr const char* LevelStartCountAllTime = "LevelStartCountAllTime";
    static constexpr const char* StageStartCountAllTime = "StageStartCountAllTime";
    static constexpr const char* MoneyRewarded = "moneyrewarded";
    static constexpr const char* XRewardMoneyStage = "XRewardMoneyStage";
    static constexpr const char* RateUs = "RateUs";
    static constexpr const char* LastOpen = "LastOpen";
    static constexpr const char* TermsServiceShow = "TermsServiceShow";
    static constexpr const char* TermsServiceAccept = "TermsServiceAccept";

    // "UnlockedSkin" followed by the index in decimal digits.
    static std::string UnlockedSkin(int index);

    // Levels won so far; a negative stored value plays as 0.
    static int LevelsWon();
    // The chosen skin; 0 when the stored index is outside the `skinCount` skins.
    static int ChosenSkin(int skinCount);

    // A counter: the stored value plus 1 when the key exists, else 1; stops at the int maximum.
    // Returns the stored value.
    static int Count(const char* key);
    // Adds `amount` to a stored integer, stopping at the int limits; returns the stored value.
    static int Add(const char* key, int amount);
};
