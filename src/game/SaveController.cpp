/*
 * Keeps the player's progress, money, settings and skins in PlayerPrefs, one key for each value.
 * Nothing is cached here: getters read the store with a default for a missing key, and setters go
 * through StoreInt or StoreString, which save at once. Changes to money and the win streak are a
 * read followed by a write. Skins are stored by name and turned back into objects by Skin::Load.
 */
#include "game/SaveController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/Skin.h"
#include "platform/base/Exception.h"
#include "platform/engine/PlayerPrefs.h"

namespace TowerGame {

using Platform::PlayerPrefs;

namespace {

void StoreInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void StoreString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

// Adds in 64 bits and pins the result to the int range, so 2147483600 plus 100 stores 2147483647
// instead of overflowing.
int ClampedSum(int stored, std::int64_t change) {
    const std::int64_t sum = static_cast<std::int64_t>(stored) + change;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

const Skin& Required(const Skin* skin) {
    if (!skin) throw Platform::ArgumentNullException("The skin is null");
    return *skin;
}

}  // namespace

int SaveController::GetBestScore() { return PlayerPrefs::GetInt(bestScoreKey, 0); }
void SaveController::SetBestScore(int score) { StoreInt(bestScoreKey, score); }

int SaveController::GetPassedLevels() { return PlayerPrefs::GetInt(passedLevelsKey, 0); }
void SaveController::SetPassedLevels(int levels) { StoreInt(passedLevelsKey, levels); }

int SaveController::GetMoney() { return PlayerPrefs::GetInt(moneyKey, 0); }
void SaveController::SetMoney(int money) { StoreInt(moneyKey, money); }
void SaveController::AddMoney(int addMoney) { SetMoney(ClampedSum(GetMoney(), addMoney)); }
// Widened before the minus sign, because negating the smallest int does not fit in an int.
void SaveController::SubtractMoney(int subMoney) { SetMoney(ClampedSum(GetMoney(), -std::int64_t{subMoney})); }

int SaveController::GetFinishInRow() { return PlayerPrefs::GetInt(finishInRowKey, 0); }
void SaveController::SetFinishInRow(int row) { StoreInt(finishInRowKey, row); }
void SaveController::AddFinishInRow() { SetFinishInRow(ClampedSum(GetFinishInRow(), 1)); }
void SaveController::ResetFinishInRow() { SetFinishInRow(0); }

// A streak of 0 or less gives 1, 1 gives 2, 2 gives 3, and 3 or more gives 4.
int SaveController::GetMoneyMultiplication() {
    const int row = GetFinishInRow();
    if (row > 2) return 4;
    if (row == 2) return 3;
    if (row <= 0) return 1;
    return 2;
}

int SaveController::GetLastBonusSkinLevel() { return PlayerPrefs::GetInt(lastBonusSkinLevel, 0); }
void SaveController::SetLastBonusSkinLevel(int level) { StoreInt(lastBonusSkinLevel, level); }

bool SaveController::GetVibrationState() { return GetBoolSetting(vibrationKey, true); }
void SaveController::SetVibrationState(bool state) { SetBoolSetting(vibrationKey, state); }
bool SaveController::GetMusicState() { return GetBoolSetting(musicKey, true); }
void SaveController::SetMusicState(bool state) { SetBoolSetting(musicKey, state); }

bool SaveController::GetBoolSetting(std::string_view key, bool defaultValue) {
    // A missing key must be told apart from a stored 0, since vibration and music default to on.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    return PlayerPrefs::GetInt(key, 0) == 1;
}

void SaveController::SetBoolSetting(std::string_view key, bool value) { StoreInt(key, value ? 1 : 0); }

Skin* SaveController::GetCurrentSkin() {
    // Falls back to the default skin when the stored name no longer loads.
    if (Skin* stored = Skin::Load(PlayerPrefs::GetString(currentSkinKey, defaultSkin))) return stored;
    return Skin::Load(defaultSkin);
}

void SaveController::SetCurrentSkin(const Skin* skin) { StoreString(currentSkinKey, Required(skin).name()); }

// Splits the stored names at commas, so a skin's name must not contain one. "a,b" loads a, then b,
// and the loop ends at the last name. A name that does not load leaves a null in the result, which
// callers have to skip.
std::vector<Skin*> SaveController::GetUnlockedSkins() {
    const std::string stored = PlayerPrefs::GetString(unlockedSkinsKey, defaultSkin);
    std::vector<Skin*> skins;
    std::string_view rest = stored;
    while (true) {
        const auto comma = rest.find(',');
        skins.push_back(Skin::Load(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return skins;
}

// Rebuilds the whole list from the skins that still load, which drops dead names from the store.
// On the first unlock the list read is just the default skin, so that skin is written out ahead of
// the new one and stays owned.
void SaveController::UnlockSkin(const Skin* skin) {
    const Skin& added = Required(skin);
    std::string joined;
    for (const Skin* owned : GetUnlockedSkins()) {
        if (!owned) continue;
        joined += owned->name();
        joined += ',';
    }
    joined += added.name();
    StoreString(unlockedSkinsKey, joined);
}

}  // namespace TowerGame
