/*
 * Keeps the references and the drawn values of one reward slot, with Init taking item type, count
 * and luck in a single call. The accessors hand out what is held without doing any work, and item
 * type and luck read None until something sets them.
 */
#pragma once
// One reward of the disassemble result popup: the item's icon and count with the luck the
// server drew for it. Tapping it opens the item's information.
#include <cstdint>
#include <memory>

#include "core/ResourceManageHelper.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class UICom_Weapon_DisassembleResult_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Weapon/Slot_DisassembleResult";

    // The underlying type and each number are fixed, so reordering the names alone leaves the
    // values as they are.
    enum class ELuckyType : int32_t { None = 0, Normal = 1, Greate = 2, Jackpot = 3 };

    void Init(Table_Enums::EItemType itemType, int64_t count, ELuckyType luckyType);
    void OnBtnShowTip();

    // A plain pointer read out of the held reference; the caller does not own it.
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    Table_Enums::EItemType pItemType() const { return _itemType; }
    ELuckyType pLuckyType() const { return _luckyType; }

    std::shared_ptr<const engine::Sprite> _sprBackDefault;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textCount;
    engine::Ref<engine::SceneObject> _gbj_Normal;
    engine::Ref<engine::SceneObject> _gbj_Greate;
    engine::Ref<engine::SceneObject> _gbj_Jackpot;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    Table_Enums::EItemType _itemType = Table_Enums::EItemType::None;
    // Held by value, so its full type must be known wherever this header is included.
    InGameUtil::ItemInformStr _iteminform;

protected:
    void Awake() override;

private:
    // Private, unlike the item type above: outside code reads it through pLuckyType and cannot set
    // it.
    ELuckyType _luckyType = ELuckyType::None;
};
