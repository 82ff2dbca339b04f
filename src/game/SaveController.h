#pragma once

// What the tower game keeps between runs, in the engine's stored settings: the best score, the levels passed, the
// money, the skins, the winning streak, the level of the last bonus-skin offer and the sound and vibration switches.
// Every part of the game reads and writes them here only. Every setter saves the stored settings at once.
//
// Encodings: a switch is on while its key is absent or holds exactly 1 (stored as 1 or 0); skins are stored by their
// asset names, the owned ones joined by ",". Sums that would pass the range of an int stop at its end.

#include <string_view>
#include <vector>

namespace TowerGame {

class Skin;

class SaveController {
public:
    static constexpr std::string_view bestScoreKey = "best_score";
    static constexpr std::string_view passedLevelsKey = "passed_levels";
    static constexpr std::string_view vibrationKey = "vibration";
    static constexpr std::string_view musicKey = "music";
    static constexpr std::string_view moneyKey = "money";
    static constexpr std::string_view currentSkinKey = "current_skin";
    static constexpr std::string_view unlockedSkinsKey = "unlocked_skin";
    static constexpr std::string_view finishInRowKey = "finish_in_row";
    static constexpr std::string_view lastBonusSkinLevel = "last_bonus_skin_level";
    // The skin every player owns.
    static constexpr std::string_view defaultSkin = "skin_0";

    // The highest level reward so far.
    static int GetBestScore();
    static void SetBestScore(int score);
    // Levels passed: also the index of the next level to play.
    static int GetPassedLevels();
    static void SetPassedLevels(int levels);
    static int GetMoney();
    static void SetMoney(int money);
    static void AddMoney(int addMoney);
    // No lower bound.
    static void SubtractMoney(int subMoney);
    // Levels won in a row.
    static int GetFinishInRow();
    static void SetFinishInRow(int row);
    static void AddFinishInRow();
    static void ResetFinishInRow();
    // The level reward's multiplier from the levels won in a row: 1 for none (or fewer), 2, 3, then 4 from three on.
    static int GetMoneyMultiplication();
    static int GetLastBonusSkinLevel();
    static void SetLastBonusSkinLevel(int level);
    static bool GetVibrationState();
    static void SetVibrationState(bool state);
    // Gates every sound of the game.
    static bool GetMusicState();
    static void SetMusicState(bool state);
    // Any switch by key: an absent key gives `defaultValue`, a stored 1 on, anything else off.
    static bool GetBoolSetting(std::string_view key, bool defaultValue);
    static void SetBoolSetting(std::string_view key, bool value);

    // The selected skin; the default skin when the stored name has no asset (null only without that one either).
    static Skin* GetCurrentSkin();
    // Throws ArgumentNullException for null.
    static void SetCurrentSkin(const Skin* skin);
    // The owned skins in the order stored; a stored name without an asset gives a null entry, kept in the list.
    static std::vector<Skin*> GetUnlockedSkins();
    // The owned skins with `skin` appended, null entries dropped, stored again. It does not look for a skin already
    // owned: the caller does. Throws ArgumentNullException for null.
    static void UnlockSkin(const Skin* skin);
};

}  // namespace TowerGame
