#pragma once
// A dropped piece of a reward on the lane: a picture of its asset that hops out, bounces
// on the ground at its depth and then goes to the drop-item collector (the five
// currencies), fades away (other kinds) or stays where it fell (drops that only show a
// tally). Not registered on the lane and not ticked: only its routine and tweens move it.
#include <cstdint>

#include "battle/Entity.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"

class UIPanel_DropItemCollector;

class DropItem : public Entity {
public:
    using EItemType = Table_Enums::EItemType;

    // The seconds of the bounce and of the wait after it before the hand-over.
    static constexpr float kBounceSeconds = 0.5f;
    static constexpr float kBounceHalfSeconds = 0.25f;
    static constexpr float kLandSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kFadeWaitSeconds = 0.3f;

    // The picture template of a kind, and the pool size its pictures get; none for kinds
    // without a picture.
    static const char* PicturePath(EItemType itemType);
    static int32_t PicturePoolSize(EItemType itemType);
    static const char* EffectPath(EItemType itemType);
    // The kinds the collector takes (obsidian, soul, gem, gold, quartz).
    static bool IsCollected(EItemType itemType);
    // The stones that are credited as soon as they drop.
    static bool IsCreditedAtOnce(EItemType itemType);
    // Registers the pictures and glow effects (once; kept across world resets).
    static void RegisterTemplates();

    engine::SceneObject* pGbjResource() const { return _gbjResource.Get(); }
    engine::SceneObject* pGbjEffect() const { return _gbjEffect.Get(); }
    // The piece's kind and amount while it has not reached the collector.
    EItemType pItemType() const { return _itemType; }
    int64_t pCount() const { return _count; }
    bool pIsAddAsset() const { return _isAddAsset; }
    // Its bounce is over (it lies on the ground).
    bool pIsLanded() const { return _isLanded; }

    using Entity::Init;
    void Init(EItemType itemType, engine::Vec3 pos, int64_t count, bool isAddAsset);
    engine::Routine CoUpdate(EItemType itemType, int64_t count, bool isAddAsset);
    // A piece of a collected kind cleared before it reached the collector is credited
    // here at once, so what the monster gave is never lost.
    void Despawn() override;

protected:
    void Awake() override;

private:
    struct Hop {
        float targetX;
        float ground;
    };
    // The routine of CoUpdate, with only what lives across its waits in its frame.
    engine::Routine CoHop(EItemType itemType, bool isAddAsset);
    // Kept out of the routine, so that its frame holds only what lives across its waits.
    Hop StartHop();
    // Lands after the hop; whether it then fades out.
    bool Land(Hop hop, EItemType itemType, bool isAddAsset);
    void StartFade();
    void TakePicture(EItemType itemType);
    void HandOver();
    UIPanel_DropItemCollector* Collector();

    // What every drop reads and writes comes first, next to the entity's own fields; the
    // collector and the glow, which few drops touch, come last.
    // Kept while the drop is pooled: a drop of the same kind shows it again.
    engine::Ref<engine::SceneObject> _gbjResource;
    EItemType _pictureType = EItemType::None;
    EItemType _itemType = EItemType::None;
    int64_t _count = 0;
    bool _isAddAsset = false;
    // The amount still owed to the account (collected kinds, not yet handed over).
    bool _isPending = false;
    bool _isLanded = false;
    // The picture's sprite was faded since the picture was last made white.
    bool _isFaded = false;
    engine::Ref<UIPanel_DropItemCollector> _uiDropItemCollector;
    // Only while a glowing kind is on the lane.
    engine::Ref<engine::SceneObject> _gbjEffect;
};
