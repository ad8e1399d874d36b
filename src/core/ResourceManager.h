#pragma once
// Loads templates and sprites by resource path, caches them, and spawns and
// despawns pooled copies of templates. Created on first use; kept across scene loads.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/EAssetType.h"
#include "core/EPVPType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TreeLines.h"
#include "tables/Table_Enums.h"
#include "tables/_139_ability.h"

namespace engine {
class SceneObject;
class Template;
class TextAsset;
struct Sprite;
}  // namespace engine

using SpritePtr = std::shared_ptr<const engine::Sprite>;
using TemplatePtr = std::shared_ptr<engine::Template>;

// The object pool of spawned templates: per source template a list of instances
// and a cursor; only inactive instances are handed out, and a pool grows by one
// when all are in use. Instances are children of the pool's object.
class SpawnPool : public engine::Component {
public:
    bool IsPooled(const TemplatePtr& source) const;
    // `size` new inactive instances; a non-zero layer or order is set on their renderers.
    void Preload(const TemplatePtr& source, int32_t size, int32_t sortingLayer, int32_t sortingOrder);
    // An inactive instance (activated), or a new one when all are in use (`isNew`).
    // A template without a pool gives none and an error line.
    engine::SceneObject* NextInstance(const TemplatePtr& source, bool& isNew);
    // Every live instance under `parent` (keeping its placement) and deactivated.
    void DespawnAll(engine::SceneObject* parent);
    // Destroys every instance and forgets every pool.
    void Clear();
    size_t PoolSize(const TemplatePtr& source) const;

private:
    // Where an instance's objects and components lay when it was made.
    using Spots = engine::TreeLines<8>;
    struct Pool {
        TemplatePtr source;
        std::vector<engine::Ref<engine::SceneObject>> items;
        std::vector<Spots> spots;  // one per item
        size_t cursor = 0;
    };
    engine::SceneObject* Grow(Pool& pool, int32_t sortingLayer, int32_t sortingOrder);
    std::unordered_map<const engine::Template*, Pool> _pools;
};

// The art the game makes in code rather than files: what the resource manager asks for
// on its first use. The game installs it at start-up; without it no such art exists.
class IBundledArt {
public:
    virtual ~IBundledArt() = default;
    // Registers the templates of the game's own art (heroes, weapons).
    virtual void RegisterTemplates() = 0;
    // Makes the root of a background template a background of theme `index` (-1: none)
    // with `back` as its only back layer.
    virtual void MakeBackground(engine::SceneObject& root, engine::SceneObject* back, int32_t index) = 0;
};

class ResourceManager : public engine::Component {
public:
    // Once, at start-up; the art stays the process's.
    static void InstallBundledArt(IBundledArt* art);
    static ResourceManager* Instance();
    // Registers the background templates of the bundled manifest
    // "Objects/Background/Backgrounds" (once); returns how many it holds. The manifest:
    //   {"backgrounds": [{"name": "1_1", "width": 720, "height": 1280, "color": "#RRGGBB"}, ...]}
    // Each entry becomes "Objects/Background/<name>": a root with a sprite renderer
    // showing a sprite of that size and colour.
    static size_t RegisterBundledBackgrounds();

    engine::SceneObject* pTrans() const { return _trans.Get(); }

    TemplatePtr LoadPrefab(std::string_view path);
    engine::SceneObject* LoadObject(const TemplatePtr& source, engine::SceneObject* parent, bool reset);
    engine::SceneObject* LoadGbj(std::string_view path, engine::SceneObject* parent);
    void PreloadGbj(std::string_view path, int32_t capacity = 10);
    void PreloadGbj(const TemplatePtr& source, int32_t capacity = 10);
    engine::SceneObject* SpawnGbj(std::string_view path, engine::SceneObject* parent, bool reset,
                                  int32_t capacity = 10, int32_t sortingLayer = 0, int32_t sortingOrder = 0);
    engine::SceneObject* SpawnGbj(const TemplatePtr& source, engine::SceneObject* parent, bool reset,
                                  int32_t capacity = 10, int32_t sortingLayer = 0, int32_t sortingOrder = 0);
    engine::SceneObject* SpawnBackground(int32_t set, engine::SceneObject* parent);
    engine::SceneObject* SpawnBackground(std::string_view name, engine::SceneObject* parent);
    // A new despawn or spawn of an instance cancels its pending delayed despawn, so
    // a wait that outlives its instance's return to the pool never deactivates the
    // instance in the hands of its next owner.
    void DespawnGbj(engine::SceneObject* instance, float delay = 0.0f);
    void DespawnAllGbj();
    engine::Routine CoDespawnGbj(engine::Ref<engine::SceneObject> instance, float delay);
    bool IsPool(std::string_view path);
    std::shared_ptr<engine::TextAsset> LoadTextAsset(std::string_view path, std::string_view bundleName);
    void Clear();

    SpritePtr GetSprite_UI(std::string_view name) const { return Named(_sprites_UI, name); }
    SpritePtr GetSprite_UI_PVP(std::string_view name) const { return Named(_sprites_UI_PVP, name); }
    SpritePtr GetSprite_ShopIcon(std::string_view name) const { return Named(_sprites_ShopIcon, name); }
    SpritePtr GetSprite_InGame(std::string_view name) const { return Named(_sprites_InGame, name); }
    SpritePtr GetSprite_InfinityBonusIcon(std::string_view name) const {
        return Named(_sprites_InfinityBonusIcon, name);
    }
    // 102011 and 102012 read 10201100 and 10201200.
    SpritePtr GetSprite_Weapon(int32_t key) const;
    SpritePtr GetSprite_Weapon_XL(int32_t key) const { return Keyed(_sprites_Weapon_XL, key); }
    SpritePtr GetSprite_Relic(int32_t key) const { return Keyed(_sprites_Relic, key); }
    SpritePtr GetSprite_Skill(int32_t key) const { return Keyed(_sprites_Skill, key); }

    SpritePtr GetSprite_WeaponAbility(int32_t key) const;
    SpritePtr GetSprite_WeaponAbility(const _139_ability::Values* row) const;
    SpritePtr GetSprite_WeaponAbility_XL(int32_t key) const;
    SpritePtr GetSprite_WeaponAbility_XL(const _139_ability::Values* row) const;
    SpritePtr GetSprite_WeaponAbilityBack(int32_t key) const;
    SpritePtr GetSprite_WeaponAbilityBack(const _139_ability::Values* row) const;
    SpritePtr GetSprite_WeaponAbilityBack_XL(int32_t key) const;
    SpritePtr GetSprite_WeaponAbilityBack_XL(const _139_ability::Values* row) const;

    SpritePtr GetSprite_Grade(int32_t grade) const;
    SpritePtr GetSprite_WeaponBox(bool honor, Table_Enums::EWeaponType type, Table_Enums::EJobType job) const;
    SpritePtr GetSprite_WeaponBox_Disabled(bool honor, Table_Enums::EWeaponType type,
                                           Table_Enums::EJobType job) const;
    SpritePtr GetSprite_FormationWeaponBox(bool honor, Table_Enums::EWeaponType type,
                                           Table_Enums::EJobType job) const;
    SpritePtr GetSprite_RelicBox(bool honor, Table_Enums::EOption_Grade grade) const;
    SpritePtr GetSprite_RelicBox_Disabled(bool honor, Table_Enums::EOption_Grade grade) const;
    SpritePtr GetSprite_OptionGrade(Table_Enums::EOption_Grade grade) const;
    SpritePtr GetSprite_AssetType(EAssetType type) const;
    SpritePtr GetSprite_ItemType(Table_Enums::EItemType type) const;
    SpritePtr GetSprite_ItemType_Large(Table_Enums::EItemType type) const;
    SpritePtr GetSprite_PVP_TierMark(int32_t tier) const;
    SpritePtr GetSprite_PVP_BannerTitle(EPVPType type) const;
    SpritePtr GetSprite_PVP_BannerDesc(EPVPType type) const;
    SpritePtr GetSprite_PVP_Enter() const;

    // The background sets read at start-up: set number → variants in order.
    const std::map<int32_t, std::vector<TemplatePtr>>& backgrounds() const { return _backgrounds; }
    SpawnPool* pool() const { return _pool.Get(); }

    // The names the icon getters read (the UI or PVP atlas), for checks of the bundled atlases.
    static std::vector<std::string> UiSpriteNames();
    static std::vector<std::string> PvpSpriteNames();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using NamedSprites = std::unordered_map<std::string, SpritePtr>;
    using KeyedSprites = std::unordered_map<int32_t, SpritePtr>;
    static SpritePtr Named(const NamedSprites& map, std::string_view name);
    static SpritePtr Keyed(const KeyedSprites& map, int32_t key);
    void InitBackgrounds();
    void GetSpritesInAtlas_1(std::string_view path, NamedSprites& out);
    void GetSpritesInAtlas_2(std::string_view path, KeyedSprites& out);
    SpawnPool* EnsurePool();
    void CancelPendingDespawn(const engine::SceneObject* instance);
    SpritePtr WeaponBox(bool honor, Table_Enums::EWeaponType type, Table_Enums::EJobType job,
                        std::string_view prefix, std::string_view suffix, std::string_view normal) const;

    engine::Ref<engine::SceneObject> _trans;
    std::map<std::string, TemplatePtr, std::less<>> _cached;
    std::map<int32_t, std::vector<TemplatePtr>> _backgrounds;
    NamedSprites _sprites_UI;
    NamedSprites _sprites_UI_PVP;
    NamedSprites _sprites_ShopIcon;
    NamedSprites _sprites_InGame;
    NamedSprites _sprites_InfinityBonusIcon;
    KeyedSprites _sprites_Weapon;
    KeyedSprites _sprites_Weapon_XL;
    KeyedSprites _sprites_Relic;
    KeyedSprites _sprites_Skill;
    NamedSprites _sprites_WeaponAbility;
    NamedSprites _sprites_WeaponAbility_XL;
    engine::Ref<SpawnPool> _pool;
    // The running delayed despawn of each instance that has one.
    std::unordered_map<const engine::SceneObject*, engine::RoutineHandle> _pendingDespawns;
};
