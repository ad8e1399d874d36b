/*
 * Builds the card reveal panel in code and runs it from deal to close. Init pairs ticket items
 * with weapons, fills the faces of closed cards and slides them in; a tap then runs
 * OnClick_OpenCard, whose finished move calls Reveal, and the last Reveal hands over to
 * ShowAllCards. One flag allows a single card on its way to the centre at a time, while two
 * counters tell how many cards are still closed and how many places of the top row are taken. The
 * last tap also starts the timer that ends in CloseProcess. Awake must have found the template's
 * objects by name before Init can deal.
 */
#include "weapons/screens/UIPanel_Post_Taken_GetEgoEffect.h"

#include <algorithm>
#include <deque>
#include <string>

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "weapons/model/WeaponInfo.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EItemType;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr Vec2 kCard{130, 180};
constexpr float kTopRowY = 380;
constexpr float kRowY = -200;
constexpr float kCenterY = 60;
constexpr int32_t kTextHint = 99105209;
// The names serve both as object names in CardTemplate and as lookup paths in the card's Awake, so
// a rename here keeps the two in step. Order matters: entry r is the mark of star grade r + 1, and
// there must be kRarityCount entries.
constexpr const char* kRarityNames[] = {"Rarity_N",  "Rarity_NR",  "Rarity_R",
                                        "Rarity_SR", "Rarity_SSR", "Rarity_UR"};

void SetActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void PlaySound(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

// Pictures of a card's face take no raycasts, so the tap is left to the card's back, which carries
// the button.
engine::Image* Part(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size,
                    Vec2 pos = {}) {
    auto* image = tp::Picture(parent, name, color, size, pos);
    image->SetRaycastTarget(false);
    return image;
}

// A row of five places laid out by a horizontal layout.
void Places(SceneObject& root, const char* name, float y) {
    // The layout may neither resize nor stretch the places: they keep the size of a card, and the
    // spacing set in Init alone decides how far apart they stand.
    auto* row = tp::Rect(&root, name, {720, kCard.y}, {0, y})->gameObject();
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    for (int32_t i = 0; i < UIPanel_Post_Taken_GetEgoEffect::kCardCount; ++i)
        tp::Rect(row, "Place_" + std::to_string(i), kCard);
}

// Children are drawn in the order they are made: the question mark, then the face over it, then
// the white flash over both. The flash starts with alpha 0, so it is unseen until
// OnPlayOpenEffect. The component comes last, once the children that its Awake looks up exist.
void CardTemplate(SceneObject* cards, int32_t i) {
    auto* back = tp::Picture(cards, "Card_" + std::to_string(i), {0.3f, 0.22f, 0.45f, 1}, kCard);
    tp::AddButton(back);
    SceneObject* card = back->gameObject();
    // The back's mark, which the open face covers.
    tp::Label(card, "Mark", {100, 100}, {}, 64)->SetRaycastTarget(false);
    tp::FindComponent<engine::Text>(card, "Mark")->SetText("?");
    auto* open = tp::Rect(card, "Open", kCard)->gameObject();
    Part(open, "Face", {0.9f, 0.88f, 0.8f, 1}, kCard);
    Part(open, "IconBack", {0.3f, 0.3f, 0.36f, 1}, {110, 110}, {0, 15});
    Part(open, "Icon", {1, 1, 1, 1}, {96, 96}, {0, 15});
    // The marks lie on one spot, so no more than one may be active. The green part rises with the
    // grade, from 0.55 for the first to 0.55 + 0.07 * 5 = 0.90 for the sixth.
    for (int32_t r = 0; r < UICom_Post_Taken_GetEgoEffect_Card::kRarityCount; ++r)
        Part(open, kRarityNames[r], {1, 0.55f + 0.07f * static_cast<float>(r), 0.2f, 1}, {100, 26}, {0, -66});
    Part(card, "White", {1, 1, 1, 0}, kCard);
    card->AddComponent<UICom_Post_Taken_GetEgoEffect_Card>();
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.75f}, {0, 0})->rectTransform());
    auto* hint = tp::Label(&root, "Hint", {640, 50}, {0, -420}, 26);
    hint->SetRaycastTarget(false);
    hint->gameObject()->AddComponent<UICom_TextSupporter>(kTextHint);
    Places(root, "TopRow", kTopRowY);
    Places(root, "Row", kRowY);
    tp::Rect(&root, "Center", kCard, {0, kCenterY});
    // The cards share the dealing row's origin, so a card at (x, 0) stands in that row.
    auto* cards = tp::Rect(&root, "Cards", {720, kCard.y}, {0, kRowY})->gameObject();
    for (int32_t i = 0; i < UIPanel_Post_Taken_GetEgoEffect::kCardCount; ++i) CardTemplate(cards, i);
    root.AddComponent<UIPanel_Post_Taken_GetEgoEffect>();
}

// Runs during static initialisation, so the template is known under the panel type's path before
// the panel is asked for.
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Post_Taken_GetEgoEffect), Template);

void SetButtons(SceneObject* card, bool interactable) {
    for (auto* button : card->GetComponentsInChildren<engine::Button>(true))
        button->SetInteractable(interactable);
}

}  // namespace

// --- one card

void UICom_Post_Taken_GetEgoEffect_Card::Awake() {
    SceneObject* root = gameObject();
    _card_open_frame = engine::RectTransform::Of(root->Find("Open"));
    _item_icon_back = tp::FindComponent<engine::Image>(root, "Open/IconBack");
    _item_icon = tp::FindComponent<engine::Image>(root, "Open/Icon");
    for (int32_t r = 0; r < kRarityCount; ++r)
        _rarity[r] = root->Find(std::string("Open/") + kRarityNames[r]);
    _white = tp::FindComponent<engine::Image>(root, "White");
}

// Clears the marks as well as the face because ShowRarity only switches marks on: a card dealt
// again would otherwise keep the mark of its former weapon beside the new one.
void UICom_Post_Taken_GetEgoEffect_Card::Close() {
    if (auto* open = _card_open_frame.Get()) SetActive(open->gameObject(), false);
    for (auto& mark : _rarity) SetActive(mark.Get(), false);
}

// Grade 4, for example, gives index 3, Rarity_SR. Expects Close() to have run before it, since it
// leaves other marks as they are.
void UICom_Post_Taken_GetEgoEffect_Card::ShowRarity(int32_t starGrade) {
    if (starGrade >= 1 && starGrade <= kRarityCount)
        SetActive(_rarity[static_cast<size_t>(starGrade - 1)].Get(), true);
}

// Sets the start values by hand and tweens back to the resting state: the face drops from 1.3 to
// its normal size in a quarter of a second, while the flash shrinks and fades out over a full one.
// Since both end where the template had them, the effect can be played again on a reused card.
void UICom_Post_Taken_GetEgoEffect_Card::OnPlayOpenEffect() {
    if (auto* open = _card_open_frame.Get()) {
        open->gameObject()->SetLocalScale({1.3f, 1.3f, 1});
        tween::Scale(open->gameObject(), 1.0f, 0.25f).SetEase(tween::Ease::OutBounce);
    }
    if (auto* white = _white.Get()) {
        white->SetColor({1, 1, 1, 1});
        tween::Fade(white, 0.0f, 1.0f);
        white->gameObject()->SetLocalScale({1.3f, 1.3f, 1});
        tween::Scale(white->gameObject(), 1.0f, 1.0f);
    }
}

// --- the panel

void UIPanel_Post_Taken_GetEgoEffect::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Post_Taken_GetEgoEffect;
    _isFade = false;
    SceneObject* root = gameObject();
    // The paths must match the names given in Places and CardTemplate. The click handler copies i,
    // so each button keeps its own card number after the loop has moved on.
    for (int32_t i = 0; i < kCardCount; ++i) {
        const std::string place = "/Place_" + std::to_string(i);
        _cards_pos_top[i] = engine::RectTransform::Of(root->Find("TopRow" + place));
        _cards_pos[i] = engine::RectTransform::Of(root->Find("Row" + place));
        _cards[i] = root->Find("Cards/Card_" + std::to_string(i));
        tp::BindClick(_cards[i].Get(), [this, i] { OnClick_OpenCard(i); });
    }
    _center = engine::RectTransform::Of(root->Find("Center"));
    _card_layout_top = tp::FindComponent<engine::HorizontalLayoutGroup>(root, "TopRow");
    _card_layout = tp::FindComponent<engine::HorizontalLayoutGroup>(root, "Row");
    // The backs are fetched once and kept for later deals. With no ResourceManager they stay null,
    // and Init then leaves a card's picture as it is.
    if (ResourceManager* res = ResourceManager::Instance()) {
        Random_ego_ticket = res->GetSprite_ItemType(EItemType::Random_ego_ticket);
        Random_honor_ticket = res->GetSprite_ItemType(EItemType::Random_honor_ticket);
        Random_super_ego_ticket = res->GetSprite_ItemType(EItemType::Random_super_ego_ticket);
        Random_super_honor_ticket = res->GetSprite_ItemType(EItemType::Random_super_honor_ticket);
        Random_new_weapon_ticket = res->GetSprite_ItemType(EItemType::Random_new_weapon_ticket);
        Random_6ego_weapon_ticket = res->GetSprite_ItemType(EItemType::Random_6ego_weapon_ticket);
    }
}

// A close timer from an earlier round may still be running when the panel is shown again; unless
// killed first, it would close the new round before its cards are opened.
bool UIPanel_Post_Taken_GetEgoEffect::Show() {
    _closeCall.Kill();
    return UIPanel_Base::Show();
}

// Items and weapons are matched by order: each ticket takes the next weapon, and other items take
// none. For ticket, other, ticket with weapons A and B, card 0 gets A and card 1 gets B. It also
// resets what the last round left, so the panel can be dealt again.
void UIPanel_Post_Taken_GetEgoEffect::Init(const std::vector<MailData::MailItem>& items,
                                           const std::vector<std::shared_ptr<WeaponInfo>>& egos) {
    _open_cards.clear();
    // Dealt cards: the ticket items, at most one per weapon and at most five.
    auto backOf = [this](EItemType type) -> const std::shared_ptr<const engine::Sprite>* {
        // Returns the address of the member, not the sprite, to keep two cases apart: a null
        // address means the item is no ticket, while an address holding a null sprite is a ticket
        // whose picture was not loaded and which still gets a card.
        switch (type) {
            case EItemType::Random_ego_ticket:
            case EItemType::Random_normal_ticket:
                return &Random_ego_ticket;
            case EItemType::Random_honor_ticket:
                return &Random_honor_ticket;
            case EItemType::Random_super_ego_ticket:
                return &Random_super_ego_ticket;
            case EItemType::Random_super_honor_ticket:
                return &Random_super_honor_ticket;
            case EItemType::Random_new_weapon_ticket:
                return &Random_new_weapon_ticket;
            case EItemType::Random_6ego_weapon_ticket:
                return &Random_6ego_weapon_ticket;
            default:
                return nullptr;
        }
    };
    int32_t tickets = 0;
    for (const auto& item : items)
        if (backOf(item._itemType)) ++tickets;
    // Seven tickets with six weapons deal 5 cards, three tickets with two weapons deal 2. The
    // bound by egos.size() is what allows queue.front() below without a check for an empty queue.
    const int32_t n = std::min({tickets, static_cast<int32_t>(egos.size()), kCardCount});

    float spacing = 0;
    int32_t places = 1;
    // Spacing is added to the card width of 130, so negative values make the cards overlap. Five
    // cards stand 30 apart and span 250, four stand 80 apart and span 370, three stand 140 apart
    // and span 410. One card or none falls to the default of a single place.
    switch (n) {
        case 5:
            spacing = -100;
            places = 5;
            break;
        case 4:
            spacing = -50;
            places = 4;
            break;
        case 3:
            spacing = 10;
            places = 3;
            break;
        case 2:
            spacing = 10;
            places = 2;
            break;
        default:
            break;
    }
    for (auto* layout : {_card_layout_top.Get(), _card_layout.Get()}) {
        if (!layout) continue;
        layout->SetSpacing(spacing);
    }
    // Both rows keep as many active places as there are cards (at least one), so the centred
    // layout is balanced around the middle for each count.
    for (int32_t i = 0; i < kCardCount; ++i) {
        if (auto* p = _cards_pos_top[i].Get()) SetActive(p->gameObject(), i < places);
        if (auto* p = _cards_pos[i].Get()) SetActive(p->gameObject(), i < places);
    }
    // The places take their final positions before anything moves.
    for (auto* layout : {_card_layout_top.Get(), _card_layout.Get()})
        if (layout)
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
                engine::RectTransform::Of(layout->gameObject()));

    // The closed count drops at the tap, the opened count rises at the reveal. While a card is on
    // its way to the centre, the two therefore add up to n - 1.
    _closed_card_count = n;
    _opend_card_count = 0;
    _card_open_animation = false;
    // Moves left from the last round are stopped before the card is placed anew. Raising the cards
    // in index order also restores their drawing order, which earlier taps have changed.
    for (auto& ref : _cards) {
        SceneObject* card = ref.Get();
        if (!card) continue;
        tween::Kill(card);
        SetActive(card, false);
        card->SetAsLastSibling();
        if (auto* c = card->GetComponent<UICom_Post_Taken_GetEgoEffect_Card>()) c->Close();
        SetButtons(card, true);
    }
    std::deque<std::shared_ptr<WeaponInfo>> queue(egos.begin(), egos.end());
    int32_t dealt = 0;
    for (size_t i = 0; i < items.size() && dealt < n; ++i) {
        const auto* back = backOf(items[i]._itemType);
        if (!back) continue;
        // The card number and the weapon are both used up before the null check on the card, so a
        // missing card object does not shift the weapons of the cards after it.
        const int32_t c = dealt++;
        SceneObject* card = _cards[c].Get();
        std::shared_ptr<WeaponInfo> weapon = queue.front();
        queue.pop_front();
        if (!card) continue;
        if (auto* image = card->GetComponent<engine::Image>(); image && *back) image->SetSprite(*back);
        auto* face = card->GetComponent<UICom_Post_Taken_GetEgoEffect_Card>();
        // A null weapon still takes its card, which then gets no new icons and no rarity mark.
        if (face && weapon) {
            if (ResourceManager* res = ResourceManager::Instance()) {
                if (auto* img = face->_item_icon_back.Get())
                    img->SetSprite(res->GetSprite_WeaponBox(weapon->GetIsHonor(), weapon->GetWeaponType(),
                                                            weapon->GetJobType()));
                if (auto* img = face->_item_icon.Get())
                    img->SetSprite(res->GetSprite_Weapon(weapon->GetKey()));
            }
            engine::log::Info("ego.pTableInfo._star_grade = " + std::to_string(weapon->GetStarGrade()));
            face->ShowRarity(weapon->GetStarGrade());
        }
        SetActive(card, true);
        auto* rt = engine::RectTransform::Of(card);
        // Cards start to the right of the 720 wide row and slide to the x of their place. Card c
        // starts at 1.0 + 0.075 * c seconds and takes 0.175, so card 0 lands at 1.175 and card 4
        // at 1.475, each with its own sound.
        rt->SetAnchoredPosition({1000, 0});
        const auto* target = _cards_pos[c].Get();
        const float x = target ? target->gameObject()->localPosition().x : 0;
        tween::AnchorPosX(rt, x, kDealTime)
            .SetEase(tween::Ease::OutQuad)
            .SetDelay(kDealDelay + kDealStep * static_cast<float>(c))
            .SetUpdate(true)
            .OnComplete([] { PlaySound(SoundManager::ESFX::UnlockContent); });
    }
}

// Taps are ignored while another card flies to the centre; Reveal lifts that lock. The card's
// buttons go off here and stay off until the next Init, so a tap cannot count the same card twice.
void UIPanel_Post_Taken_GetEgoEffect::OnClick_OpenCard(int32_t card_no) {
    if (_card_open_animation || card_no < 0 || card_no >= kCardCount) return;
    SceneObject* card = _cards[card_no].Get();
    if (!card) return;
    _card_open_animation = true;
    --_closed_card_count;
    // Keeps the order of the taps, not of the card numbers; ShowAllCards arranges the cards by it.
    _open_cards.emplace_back(card);
    SetButtons(card, false);
    card->SetAsLastSibling();
    // Without a centre object the card moves to where it already is, so the tween still completes
    // and Reveal still runs to lift the lock.
    const engine::Vec3 center = _center ? _center->gameObject()->position() : card->position();
    tween::Move(card, center, kToCenterTime)
        .SetEase(tween::Ease::OutQuad)
        .SetUpdate(true)
        .OnComplete([ref = engine::Ref<UIPanel_Post_Taken_GetEgoEffect>(this), card_no] {
            if (auto* self = ref.Get()) self->Reveal(card_no);
        });
    // On real time, as every other timing here: a paused game still closes the panel.
    if (_closed_card_count == 0)
        _closeCall = tween::DelayedCall(
            kCloseDelay,
            [ref = engine::Ref<UIPanel_Post_Taken_GetEgoEffect>(this)] {
                // The three seconds count from the last tap. That card needs 0.175 to the centre,
                // and the closing arrangement ends 1.0 after that, which leaves about 1.8 seconds
                // to look at the result.
                if (auto* self = ref.Get()) self->CloseProcess();
            },
            true);
}

void UIPanel_Post_Taken_GetEgoEffect::Reveal(int32_t card_no) {
    SceneObject* card = _cards[card_no].Get();
    if (!card) return;
    PlaySound(SoundManager::ESFX::Buy_Button);
    auto* face = card->GetComponent<UICom_Post_Taken_GetEgoEffect_Card>();
    if (face) {
        if (auto* open = face->_card_open_frame.Get()) SetActive(open->gameObject(), true);
        face->OnPlayOpenEffect();
    }
    // The opened count is read before it is raised, so it names the next free top place: tapping
    // card 3 and then card 0 puts them in top places 0 and 1.
    if (_opend_card_count >= 0 && _opend_card_count < kCardCount)
        if (auto* top = _cards_pos_top[_opend_card_count].Get())
            tween::Move(card, top->gameObject()->position(), kToTopTime)
                .SetDelay(kToTopDelay)
                .SetUpdate(true);
    // The lock ends here and not when the card reaches the top, so the next card can be tapped
    // meanwhile. The count must go up before ShowAllCards, which compares it with the number of
    // cards.
    _card_open_animation = false;
    ++_opend_card_count;
    if (_closed_card_count == 0) ShowAllCards();
}

// Rearranges four or five cards; smaller deals stay in the top row. Targets are local to the Cards
// object, whose origin lies at y = -200, so the middle one of five at 560 stands at 360 on the
// panel, with its neighbours stepping down to both sides.
void UIPanel_Post_Taken_GetEgoEffect::ShowAllCards() {
    auto move = [this](size_t k, bool isY, float to) {
        if (k >= _open_cards.size()) return;
        SceneObject* card = _open_cards[k].Get();
        if (!card) return;
        (isY ? tween::LocalMoveY(card, to, 0.5f) : tween::LocalMoveX(card, to, 0.5f))
            .SetDelay(0.5f)
            .SetUpdate(true);
    };
    if (_opend_card_count == 4 && _open_cards.size() == 4) {
        move(0, true, 100);
        move(1, false, 50);
        move(2, false, -50);
        move(3, true, 100);
    } else if (_opend_card_count == 5 && _open_cards.size() == 5) {
        const float ys[] = {20, 290, 560, 290, 20};
        for (size_t k = 0; k < 5; ++k) move(k, true, ys[k]);
    }
}

void UIPanel_Post_Taken_GetEgoEffect::CloseProcess() {
    Hide(false);
    // The callback is taken out before it runs, so it runs once, and a new one that it sets for
    // another round is not wiped afterwards.
    auto close = std::move(_event_close);
    _event_close = nullptr;
    if (close) close();
}
