#pragma once
// The all-assets panel: thirteen currencies with their exact amounts and the
// player's four gain rates, refreshed while it is up. Rows keep their last amounts
// between shows, so a show flashes only the rows whose amount changed.
#include <array>
#include <cstdint>

#include "tables/_119_item.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine

class GameData;
class AbilityData;

class UIPanel_Assets_Item : public engine::Component {
public:
    // Keeps the row and shows its name; a missing row leaves the title empty.
    void Init(const _119_item::Values* row);
    // A new amount is written in full and flashes white back to the amount colour.
    void SetAmount(int64_t amount);
    // A message box with the row's description.
    void OnBtnHelp();

    engine::Ref<engine::Text> _text_title;
    engine::Ref<engine::Text> _text_amount;
    const _119_item::Values* _item = nullptr;
    int64_t _prev_amount = -1;

protected:
    void Awake() override;
};

class UIPanel_Assets : public UIPanel_Base {
public:
    static constexpr size_t kItemCount = 13;
    // The `_119_item` key of each row, in row order.
    static constexpr std::array<int32_t, kItemCount> kItemKeys{119005, 119001, 119002, 119003, 119004,
                                                               119010, 119011, 119025, 119009, 119023,
                                                               119063, 119064, 119065};

    // Registers the panel's template under its path; also done at start-up.
    static void RegisterTemplate();

    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound);
    // The rate lines whose rounded percent changed, then every row's amount.
    void Refresh();

    engine::Ref<engine::Text> _textGoldGetRate;
    engine::Ref<engine::Text> _textSoulGetRate;
    engine::Ref<engine::Text> _textSoulBonusRate;
    engine::Ref<engine::Text> _textGoldLvUpReduceRate;
    std::array<engine::Ref<UIPanel_Assets_Item>, kItemCount> _items;
    GameData* _gamedata = nullptr;
    AbilityData* _abilityData = nullptr;
    int32_t _goldGetRate = -1;
    int32_t _soulGetRate = -1;
    int32_t _soulBonusRate = -1;
    int32_t _goldLvUpReduceRate = -1;

protected:
    void Awake() override;
    void Update() override;

private:
    int64_t ItemAmount(size_t row) const;
};
