#pragma once
// Brings the data tables into memory: the boot load (one table per frame, with
// progress), the load of one table on first use, the indexes built after the
// boot load, and the localized texts (TableManager_Text.cpp). Class-level state only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Format.h"
#include "engine/routine/Routine.h"
#include "tables/ELanguage.h"
#include "tables/Table_Enums.h"
#include "tables/_102_normal_weapon.h"
#include "tables/_107_skill_level.h"
#include "tables/_109_Buff.h"

class TableManager {
public:
    // The text shown with every progress report of the boot load.
    static constexpr const char* kLoadingText = "데이터 불러오는 중...";

    // True once the boot load has built its indexes (or Load has run).
    static bool IsDoneLoading();

    // Why the boot load stopped (a table that did not decrypt or parse, or an index
    // that refused a row); empty while nothing failed. The title sequence shows it,
    // since IsDoneLoading then stays false for good.
    static bool IsLoadFailed();
    static const std::string& LoadFailure();

    // The boot load, run by the frame loop: each table of the registry from
    // "Tables/", at most one per frame, then onComplete(fraction done before it,
    // kLoadingText); then the indexes. Ends at once when already loaded.
    static engine::Routine CoLoad(std::function<void(float, const std::string&)> onComplete);

    // Loads one table by name at once from "TextAssets/". An unknown name logs
    // "TABLE NAME IS WRONG = " and the name; a missing resource does nothing.
    static void LoadTable(std::string_view name);
    // The boot load at once, for a start-up that cannot wait frames: every table from
    // "Tables/", then the indexes. False (LoadFailure says why) when one failed.
    static bool LoadBoot();
    // Every table at once from "TextAssets/", then marks the load done; no index.
    static void Load();
    // Every table at once from "Tables/"; no index, the done flag unchanged.
    static void LoadAll();

    // The normal weapon of the 0-based grade (its `_index` is index + 1), or none.
    static _102_normal_weapon::Values* GetNormalWeapon(int32_t index);
    // The level row of an active skill at the 0-based level, or none.
    static _107_skill_level::Values* GetSkillLevel(int32_t skillKey, int32_t level);
    // The presentation row of a buff kind, or none with a warning.
    static _109_Buff::Values* GetBuff(Table_Enums::EBuffType buffType);

    // ---- texts and language -------------------------------------------------
    // The text of key in the current language; formatted when arguments are given
    // and the text is not empty. A text the formatter refuses is logged and shown
    // unformatted.
    template <class... T>
    static std::string GetString(int32_t key, const T&... args) {
        if constexpr (sizeof...(T) == 0) {
            return GetStringArgs(key, {});
        } else {
            const engine::text::Arg list[] = {engine::text::Arg(args)...};
            return GetStringArgs(key, std::span<const engine::text::Arg>(list));
        }
    }
    static std::string GetStringArgs(int32_t key, std::span<const engine::text::Arg> args);

    static ELanguage pLanguageType();
    // From the preference "LANGUAGE"; on a first start, from the device's language (stored).
    static void Load_Language();
    // Sets the language and stores it in the preference "LANGUAGE".
    static void Save_Language(ELanguage languageType);
    // Sets the language without storing it.
    static void SetLanguage(ELanguage type);
    // "ko", "en", ...; "en" for None and any number outside the languages.
    static std::string GetLanguageCode();

    // Item and option display texts (defined in ItemTexts.cpp).
    static std::string GetItemTypeTitle(Table_Enums::EItemType itemType, int32_t itemCount);
    static std::string GetItemTypeName(Table_Enums::EItemType itemType);
    static std::string GetItemTypeDesc(Table_Enums::EItemType itemType);
    static std::string GetOptionTypeText(Table_Enums::EOptionType mainopt_type,
                                         std::span<const float> values);
};
