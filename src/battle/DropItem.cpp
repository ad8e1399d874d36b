#include "battle/DropItem.h"

#include "battle/BattleRandom.h"
#include "battle/Map.h"
#include "battle/SortingLayers.h"
#include "core/ResourceManager.h"
#include "core/Utils.h"
#include "engine/base/Num.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "stage/UICom_DropItemCollector_Item.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "ui/UIManager.h"

namespace res = engine::resources;
namespace tween = engine::tween;
using EItemType = Table_Enums::EItemType;

namespace {

// The lane's depth band when there is no lane.
constexpr float kBottom = 0.11f;
constexpr float kTop = 0.28f;
// Icons are 64 pixels: this keeps a piece about a fifth of a unit wide on the lane.
constexpr float kPictureScale = 0.3f;
constexpr int32_t kEffectPoolSize = 5;

struct Picture {
    EItemType type;
    const char* path;
    int32_t pool;
};

constexpr Picture kPictures[] = {
    {EItemType::Obsidian, "Objects/DropItems/Obsidian", 100},
    {EItemType::Soul, "Objects/DropItems/Soul", 100},
    {EItemType::Gem, "Objects/DropItems/Gem", 100},
    {EItemType::Gold, "Objects/DropItems/Gold", 100},
    {EItemType::Quartz, "Objects/DropItems/Quartz", 100},
    {EItemType::Relic, "Objects/DropItems/Relic", 10},
    {EItemType::RelicStone, "Objects/DropItems/RelicStone", 10},
    {EItemType::WeaponStone_1, "Objects/DropItems/WeaponStone", 10},
    {EItemType::WeaponStone_2, "Objects/DropItems/WeaponStone_2", 10},
    {EItemType::Infinite_crystal, "Objects/DropItems/InfinityStone", 10},
    {EItemType::Ability_orb, "Objects/DropItems/InfinityMarble", 10},
};

const Picture* PictureOf(EItemType type) {
    for (const Picture& p : kPictures)
        if (p.type == type) return &p;
    return nullptr;
}

// Our own look: the kind's small icon, shrunk to the lane's scale.
void RegisterPicture(const Picture& picture) {
    if (res::HasTemplate(picture.path)) return;
    const EItemType type = picture.type;
    res::RegisterTemplate(picture.path, [type](engine::SceneObject& root) {
        auto* body = engine::SceneObject::Create("Sprite", &root);
        body->SetLocalScale({kPictureScale, kPictureScale, 1});
        auto* sprite = body->AddComponent<engine::SpriteRenderer>();
        if (auto* resources = ResourceManager::Instance())
            sprite->SetSprite(resources->GetSprite_ItemType(type));
    });
}

void RegisterGlow(const char* path, engine::Color color) {
    if (res::HasTemplate(path)) return;
    res::RegisterTemplate(path, [color](engine::SceneObject& root) {
        engine::ParticleSystem::Settings settings;
        settings.loop = true;
        settings.duration = 1.0f;
        settings.startLifetime = 0.6f;
        settings.startColor = color;
        root.AddComponent<engine::ParticleSystem>(settings);
    });
}

// Whether `child` is among `parent`'s children, read from the parent's list (which the drop's
// switching on has just walked) rather than from the child's far parent field.
bool HasChild(const engine::SceneObject* parent, const engine::SceneObject* child) {
    for (size_t i = 0, n = parent->childCount(); i < n; ++i)
        if (parent->GetChild(i) == child) return true;
    return false;
}

engine::SpriteRenderer* FirstSprite(engine::SceneObject* picture) {
    return picture ? picture->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
}

}  // namespace

const char* DropItem::PicturePath(EItemType itemType) {
    const Picture* p = PictureOf(itemType);
    return p ? p->path : nullptr;
}

int32_t DropItem::PicturePoolSize(EItemType itemType) {
    const Picture* p = PictureOf(itemType);
    return p ? p->pool : 0;
}

const char* DropItem::EffectPath(EItemType itemType) {
    switch (itemType) {
        case EItemType::Infinite_crystal:
            return "Effects/DropItem/InfinityStone";
        case EItemType::Ability_orb:
            return "Effects/DropItem/InfinityMarble";
        default:
            return nullptr;
    }
}

bool DropItem::IsCollected(EItemType itemType) {
    const auto v = static_cast<int32_t>(itemType);
    return v >= static_cast<int32_t>(EItemType::Obsidian) && v <= static_cast<int32_t>(EItemType::Quartz);
}

bool DropItem::IsCreditedAtOnce(EItemType itemType) {
    return itemType == EItemType::RelicStone || itemType == EItemType::WeaponStone_1 ||
           itemType == EItemType::WeaponStone_2;
}

void DropItem::RegisterTemplates() {
    for (const Picture& p : kPictures) RegisterPicture(p);
    RegisterGlow(EffectPath(EItemType::Infinite_crystal), {0.5f, 0.8f, 1.0f, 0.8f});
    RegisterGlow(EffectPath(EItemType::Ability_orb), {0.9f, 0.5f, 1.0f, 0.8f});
}

void DropItem::Awake() {
    Entity::Awake();
    if (UIManager* ui = UIManager::Instance())
        _uiDropItemCollector =
            dynamic_cast<UIPanel_DropItemCollector*>(ui->GetPanel(EUIPanelType::DropItemCollector));
}

UIPanel_DropItemCollector* DropItem::Collector() {
    // Looked up again when the panel came after the drop or was made anew.
    if (!_uiDropItemCollector)
        if (UIManager* ui = UIManager::Instance())
            _uiDropItemCollector =
                dynamic_cast<UIPanel_DropItemCollector*>(ui->GetPanel(EUIPanelType::DropItemCollector));
    return _uiDropItemCollector.Get();
}

void DropItem::Init(EItemType itemType, engine::Vec3 pos, int64_t count, bool isAddAsset) {
    if (isAddAsset && IsCreditedAtOnce(itemType)) {
        GameData& game = GameData::Instance();
        switch (itemType) {
            case EItemType::RelicStone:
                game.SetRelicStone(engine::num::SaturatingAdd(game.GetRelicStone(), count));
                break;
            case EItemType::WeaponStone_1:
                game.SetWeaponStone_1(engine::num::SaturatingAdd(game.GetWeaponStone_1(), count));
                break;
            default:
                game.SetWeaponStone_2(engine::num::SaturatingAdd(game.GetWeaponStone_2(), count));
                break;
        }
    }

    TakePicture(itemType);

    const Map* lane = Map::Instance();
    const float bottom = lane ? lane->pBottom() : kBottom;
    const float top = lane ? lane->pTop() : kTop;
    const float x = pos.x + BattleRandom::Range(-0.02f, 0.02f);
    const float y = pos.y + BattleRandom::Range(-0.02f, 0.02f);
    const float z = BattleRandom::Range(bottom, top);
    pPos({x, y, z});
    ApplyPos();

    // Only a glowing kind's drop holds a glow, so other drops never read the glow's field.
    ResourceManager* resources = ResourceManager::Instance();
    const char* effect = EffectPath(itemType);
    if ((effect || EffectPath(_itemType)) && resources) {
        if (_gbjEffect) resources->DespawnGbj(_gbjEffect.Get());
        _gbjEffect = nullptr;
        if (effect) _gbjEffect = resources->SpawnGbj(effect, gameObject(), true, kEffectPoolSize, 0, 0);
        if (engine::SceneObject* glow = _gbjEffect.Get())
            Utils::SetSortingLayer(glow, SortingLayers::_effect, 0);
    }

    _itemType = itemType;
    _count = count;
    _isAddAsset = isAddAsset;
    _isPending = isAddAsset && IsCollected(itemType);
    _isLanded = false;
    StartRoutine(CoUpdate(itemType, count, isAddAsset), {.name = "DropItem.CoUpdate"});
}

void DropItem::TakePicture(EItemType itemType) {
    ResourceManager* resources = ResourceManager::Instance();
    engine::SceneObject* held = _gbjResource.Get();
    // Still this drop's: not taken back by a clearing of every pool, nor being destroyed.
    const bool ours = held && !held->destroyPending() && held->activeSelf() && HasChild(gameObject(), held);
    if (ours && _pictureType == itemType) {
        if (_isFaded)
            if (auto* sprite = FirstSprite(held)) sprite->SetColor(engine::Color::white());
        _isFaded = false;
        return;
    }
    // A picture that went back to the pool may be in another owner's hands by now.
    if (resources && ours) resources->DespawnGbj(held);
    _gbjResource = nullptr;
    _pictureType = EItemType::None;
    // Pictures get the drop layer once, when the pool makes them: nothing else draws them
    // or changes their layer, and setting it on each drop read cold renderers for nothing.
    if (const Picture* p = PictureOf(itemType); p && resources) {
        _gbjResource = resources->SpawnGbj(p->path, gameObject(), true, p->pool, SortingLayers::_dropItem, 0);
        if (_gbjResource) _pictureType = itemType;
    }
    if (engine::SceneObject* picture = _gbjResource.Get())
        if (auto* sprite = FirstSprite(picture)) sprite->SetColor(engine::Color::white());
    _isFaded = false;
}

DropItem::Hop DropItem::StartHop() {
    engine::SceneObject* self = gameObject();
    const engine::Vec3 start = pPos();
    const float targetX = start.x + BattleRandom::Range(-0.4f, 0.4f);
    const float peak = start.z + start.y + BattleRandom::Range(0.1f, 0.4f);
    const float ground = start.z;
    // One record moves x over the bounce and y up, then down, over each half of it.
    static_assert(kBounceHalfSeconds == kBounceSeconds * 0.5f);
    tween::Hop(self, targetX, peak, ground, kBounceSeconds, tween::Ease::OutCubic, tween::Ease::InCubic);
    return {targetX, ground};
}

void DropItem::StartFade() {
    if (auto* sprite = FirstSprite(_gbjResource.Get())) {
        _isFaded = true;
        tween::Fade(sprite, 0.0f, kFadeSeconds);
    }
}

bool DropItem::Land(Hop hop, EItemType itemType, bool isAddAsset) {
    // Lies on the ground line of its depth: lane height 0.
    _isLanded = true;
    pPos({hop.targetX, 0, hop.ground});

    if (!isAddAsset) return false;  // a tally: stays until the manager clears the drops
    if (IsCollected(itemType)) {
        HandOver();
        Despawn();
        return false;
    }
    StartFade();
    return true;
}

engine::Routine DropItem::CoUpdate(EItemType itemType, int64_t count, bool isAddAsset) {
    (void)count;  // the amount is the drop's own field: the routine's frame does not keep it
    return CoHop(itemType, isAddAsset);
}

engine::Routine DropItem::CoHop(EItemType itemType, bool isAddAsset) {
    const Hop hop = StartHop();
    // One wait serves both steps: each awaited value would keep a place of its own in the frame.
    for (bool fading = false;; fading = true) {
        co_await engine::WaitForSeconds(fading ? kFadeWaitSeconds : kLandSeconds);
        if (fading) {
            Despawn();
            co_return;
        }
        if (!Land(hop, itemType, isAddAsset)) co_return;
    }
}

void DropItem::HandOver() {
    if (!_isPending) return;
    _isPending = false;
    if (UIPanel_DropItemCollector* collector = Collector())
        collector->AddDropItem(_itemType, _count, gameObject()->position());
    else
        UICom_DropItemCollector_Item::Credit(_itemType, _count);  // nowhere to fly: nothing is lost
}

void DropItem::Despawn() {
    if (!pIsSpawned()) return;
    if (_isPending) {
        _isPending = false;
        UICom_DropItemCollector_Item::Credit(_itemType, _count);
    }
    tween::Kill(gameObject());
    if (_isFaded)
        if (auto* sprite = FirstSprite(_gbjResource.Get())) tween::Kill(sprite);
    Entity::Despawn();
    // The picture stays with the pooled drop; the glow goes back to its pool.
    if (!EffectPath(_itemType)) return;
    if (ResourceManager* resources = ResourceManager::Instance())
        if (_gbjEffect) resources->DespawnGbj(_gbjEffect.Get());
    _gbjEffect = nullptr;
}
