/*
 * Hands single images from a hidden weapon skeleton to the skeletons of heroes. Awake loads the
 * source once and hides it; ChangeWeapon then turns a weapon key into an attachment name, and
 * ChangeSlotImg looks up the same slot name on both skeletons and passes the attachment across. If
 * the source, the target, the slot or the image is missing, the target keeps what it was showing.
 */
#include "battle/HeroPartsChanger.h"

#include <cctype>

#include "core/ResourceManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/media/Skeleton.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"

using Table_Enums::ECharSlotType;

void HeroPartsChanger::Awake() {
    Singleton::Awake();
    _anim_Weapon = LoadDefaultAnim(kWeaponPath);
    // Our renderers have no material or shadow settings to swap; the skeleton only serves
    // as a source of attachments, so the object is put away.
    gameObject()->SetActive(false);
}

engine::SkeletonAnimation* HeroPartsChanger::LoadDefaultAnim(const std::string& path) {
    if (!engine::resources::HasTemplate(path)) {
        engine::log::Warning("HeroPartsChanger: no template at '" + path + "'");
        return nullptr;
    }
    auto* object = ResourceManager::Instance()->LoadGbj(path, gameObject());
    return object ? object->GetComponentInChildren<engine::SkeletonAnimation>(true) : nullptr;
}

void HeroPartsChanger::ChangeWeapon(engine::SkeletonAnimation* anim, int32_t weaponKey) {
    const std::string name = weaponKey == 0 ? std::string("empty") : std::to_string(weaponKey);
    ChangeSlotImg(_anim_Weapon.Get(), anim, ECharSlotType::Hand_Front, name);
}

void HeroPartsChanger::ChangeSlotImg(engine::SkeletonAnimation* skelFrom, engine::SkeletonAnimation* skelTo,
                                     ECharSlotType slotType, const std::string& imgName) {
    // A blank name leaves the slot as it is; an empty hand is asked for with the attachment named
    // "empty".
    if (engine::text::Trim(imgName).empty()) return;
    if (!skelFrom || !skelFrom->valid() || !skelTo || !skelTo->valid()) return;
    const std::string slotName = GetSlotName(slotType);
    auto attachment = skelFrom->skeleton().GetAttachment(slotName, imgName);
    engine::Slot* slot = skelTo->skeleton().FindSlot(slotName);
    if (attachment && slot) slot->SetAttachment(std::move(attachment));
}

std::string HeroPartsChanger::GetSlotName(ECharSlotType slotType) {
    if (slotType == ECharSlotType::None) return {};
    std::string name(Table_Enums::EnumName(slotType));
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast.
    // Hand_Front becomes "hand_front".
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
