/*
 * Builds a weapon card from pieces made in code, fills it from a weapon row and reports taps.
 * AddTo comes first, as it creates the pieces and stores them in the component; Init can then fill
 * the card, and do so again for another weapon. A tap does not change the card: the selection mark
 * and the hint are left to the receiver of the callback, who reaches them through the getters.
 */
#include "weapons/screens/UICom_NoticeNewWeaponSlot.h"

#include <string>
#include <utility>

#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;

namespace {

constexpr Vec2 kCard = {140, 210};

// Pieces are kept out of hit testing so that the card's own face gets the tap.
engine::Image* Part(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size,
                    Vec2 pos = {}) {
    auto* image = tp::Picture(parent, name, color, size, pos);
    image->SetRaycastTarget(false);
    return image;
}

void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (SceneObject* p = o.Get(); p && p->activeSelf() != active) p->SetActive(active);
}

}  // namespace

// The order of creation is the drawing order, so the frames must come before the picture, name and
// stars. The three frames lie on the same spot, and Init leaves one visible for the card's grade.
UICom_NoticeNewWeaponSlot* UICom_NoticeNewWeaponSlot::AddTo(SceneObject* card) {
    // The selection mark is a rim round the frames, drawn before them.
    auto* selected = Part(card, "Selected", {1, 0.85f, 0.2f, 1}, kCard + Vec2{10, 10})->gameObject();
    // Dark frames, one per star band, so the white name reads on them.
    auto* frame = Part(card, "Frame", {0.22f, 0.25f, 0.32f, 1}, kCard)->gameObject();
    auto* frame5 = Part(card, "Frame_Star_5", {0.32f, 0.16f, 0.42f, 1}, kCard)->gameObject();
    auto* frame6 = Part(card, "Frame_Star_6", {0.45f, 0.12f, 0.1f, 1}, kCard)->gameObject();
    auto* icon = Part(card, "Icon", {1, 1, 1, 1}, {110, 110}, {0, 20});
    auto* name = tp::Label(card, "Name", {136, 44}, {0, -66}, 20);
    name->SetRaycastTarget(false);
    auto* stars = tp::Rect(card, "Stars", {132, 18}, {0, 89})->gameObject();
    // A hint that the card can be tapped.
    auto* finger = Part(card, "Finger", {1, 0.85f, 0.2f, 1}, {24, 24}, {56, -100})->gameObject();

    auto* slot = card->AddComponent<UICom_NoticeNewWeaponSlot>();
    slot->_gbjSelected = selected;
    slot->_gbjFrame = frame;
    slot->_gbjFrame_Star_5 = frame5;
    slot->_gbjFrame_Star_6 = frame6;
    slot->_imgIcon = icon;
    slot->_textName = name;
    slot->_gbjFinger = finger;
    // The 2.5 is half of kStarCount - 1 and centres the row: with a step of 22, star 0 sits at -55
    // and star 5 at 55. Changing the count means changing this too.
    for (int32_t i = 0; i < kStarCount; ++i)
        slot->_gbjStarts.emplace_back(Part(stars, "Star_" + std::to_string(i), {1, 0.82f, 0.25f, 1}, {18, 18},
                                           {(static_cast<float>(i) - 2.5f) * 22, 0})
                                          ->gameObject());
    // The card itself takes the tap, so its picture and name are the button's own.
    auto* face = card->AddComponent<engine::Image>();
    // Fully transparent, because the image is there to be hit by taps, not to be seen.
    face->SetColor({0, 0, 0, 0});
    tp::AddButton(face);
    tp::BindClick(card, [slot] { slot->OnBtn(); });
    return slot;
}

// With a null row the card is still shown and the callback replaced, but the pictures and texts
// stay as they were.
void UICom_NoticeNewWeaponSlot::Init(const _103_ego_weapon::Values* row,
                                     std::function<void(UICom_NoticeNewWeaponSlot*)> onClicked) {
    gameObject()->SetActive(true);
    _tableInfo = row;
    _onClicked = std::move(onClicked);
    if (!row) return;
    if (auto* icon = _imgIcon.Get()) {
        ResourceManager* resources = ResourceManager::Instance();
        icon->SetSprite(resources ? resources->GetSprite_Weapon_XL(row->_key) : nullptr);
    }
    if (auto* name = _textName.Get()) name->SetText(TableManager::GetString(row->_name));
    SetActive(_gbjFrame, row->_star_grade < 5);
    SetActive(_gbjFrame_Star_5, row->_star_grade == 5);
    SetActive(_gbjFrame_Star_6, row->_star_grade == 6);
    // Grade 4 shows stars 0 to 3 and hides 4 and 5, which also clears stars left from an earlier
    // weapon.
    for (size_t i = 0; i < _gbjStarts.size(); ++i)
        SetActive(_gbjStarts[i], static_cast<int32_t>(i) < row->_star_grade);
    // A refilled card starts out unselected and with its hint.
    SetActive(_gbjSelected, false);
    SetActive(_gbjFinger, true);
}

void UICom_NoticeNewWeaponSlot::OnBtn() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Passes the card itself, so one handler can serve several cards and tell them apart.
    if (_onClicked) _onClicked(this);
}
