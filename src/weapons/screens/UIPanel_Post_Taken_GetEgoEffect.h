#pragma once
// The ego weapons of a taken mail of random tickets, revealed as cards: one face-down card
// per ticket slides in, each tap brings a card to the middle where it flips open, then it
// goes up to the top row; after the last card the panel closes by itself 3 s after the
// last tap and runs its close callback once. Up to five cards.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "quests/MailData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class GridLayoutGroup;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine
class WeaponInfo;

class UICom_Post_Taken_GetEgoEffect_Card : public engine::Component {
public:
    static constexpr int32_t kRarityCount = 6;

    // Face down: the open face and every rarity mark hidden.
    void Close();
    void OnPlayOpenEffect();
    // The rarity mark of a star grade 1..6; none for others.
    void ShowRarity(int32_t starGrade);

    engine::Ref<engine::RectTransform> _card_open_frame;
    engine::Ref<engine::Image> _item_icon_back, _item_icon;
    // _rarity_n, _rarity_nr, _rarity_r, _rarity_sr, _rarity_ssr, _rarity_ur
    std::array<engine::Ref<engine::SceneObject>, kRarityCount> _rarity;
    engine::Ref<engine::Image> _white;

protected:
    void Awake() override;
};

class UIPanel_Post_Taken_GetEgoEffect : public UIPanel_Base {
public:
    static constexpr int32_t kCardCount = 5;
    static constexpr float kDealDelay = 1.0f;
    static constexpr float kDealStep = 0.075f;
    static constexpr float kDealTime = 0.175f;
    static constexpr float kToCenterTime = 0.175f;
    static constexpr float kToTopDelay = 0.5f;
    static constexpr float kToTopTime = 0.125f;
    static constexpr float kCloseDelay = 3.0f;

    void Init(const std::vector<MailData::MailItem>& items,
              const std::vector<std::shared_ptr<WeaponInfo>>& egos);
    void OnClick_Card1() { OnClick_OpenCard(0); }
    void OnClick_Card2() { OnClick_OpenCard(1); }
    void OnClick_Card3() { OnClick_OpenCard(2); }
    void OnClick_Card4() { OnClick_OpenCard(3); }
    void OnClick_Card5() { OnClick_OpenCard(4); }
    void OnClick_OpenCard(int32_t card_no);
    void ShowAllCards();
    void CloseProcess();
    bool Show() override;

    int32_t pClosedCardCount() const { return _closed_card_count; }
    int32_t pOpenedCardCount() const { return _opend_card_count; }
    bool pCardOpenAnimation() const { return _card_open_animation; }
    const std::vector<engine::Ref<engine::SceneObject>>& pOpenCards() const { return _open_cards; }

    std::array<engine::Ref<engine::RectTransform>, kCardCount> _cards_pos_top, _cards_pos;
    engine::Ref<engine::RectTransform> _center;
    std::array<engine::Ref<engine::SceneObject>, kCardCount> _cards;
    std::vector<engine::Ref<engine::SceneObject>> _open_cards;
    engine::Ref<engine::HorizontalLayoutGroup> _card_layout_top, _card_layout;
    // Card backs by ticket: ego, honor, super ego, super honor, new weapon, six-star ego.
    std::shared_ptr<const engine::Sprite> Random_ego_ticket, Random_honor_ticket, Random_super_ego_ticket,
        Random_super_honor_ticket, Random_new_weapon_ticket, Random_6ego_weapon_ticket;
    int32_t _closed_card_count = 0;
    int32_t _opend_card_count = 0;
    bool _card_open_animation = false;
    std::function<void()> _event_close;

protected:
    void Awake() override;

private:
    void Reveal(int32_t card_no);
    engine::tween::Tween _closeCall;
};
