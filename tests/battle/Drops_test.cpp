// A dying monster's rewards hop out as a few pieces, bounce on the lane and go to the
// collector, which credits them; stones are credited at once, tallies stay on the ground.
#include <cmath>
#include <vector>

#include "DropsFixture.h"
#include "battle/BattleRandom.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "progression/AbilityData.h"

namespace {

using EItemType = Table_Enums::EItemType;

class BattleDrops : public battle_test::DropsWorld {
protected:
    std::vector<int64_t> LiveAmounts() const {
        std::vector<int64_t> amounts;
        for (DropItem* d : drops->pDropItems()) amounts.push_back(d->pCount());
        return amounts;
    }
};

TEST_F(BattleDrops, ARewardSplitsIntoAFewPiecesThatAddUpToIt) {
    struct Case {
        int64_t count;
        int32_t max;
        std::vector<int64_t> pieces;
    };
    const Case cases[] = {
        {0, 2, {}},
        {-5, 2, {}},
        {1, 2, {1}},
        {3, 2, {1, 0, 2}},  // below 5: one piece per unit, the divisor stays 3
        {4, 2, {1, 0, 0, 3}},
        {5, 2, {2, 3}},  // from 5 on: the maximum
        {7, 3, {2, 1, 4}},
        {100, 3, {33, 22, 45}},
        {14, 3, {4, 3, 7}},
        {1500000, 2, {750000, 750000}},
        {INT64_MAX,
         3,
         {INT64_MAX / 3, (INT64_MAX - INT64_MAX / 3) / 3,
          INT64_MAX - INT64_MAX / 3 - (INT64_MAX - INT64_MAX / 3) / 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropItemManager::SplitPieces(c.count, c.max), c.pieces) << c.count << " in " << c.max;
}

TEST_F(BattleDrops, GainRatesAreAddedInSinglePrecisionAndTheProductCut) {
    struct Case {
        int64_t count;
        float equip, boost;
        int64_t result;
    };
    const Case cases[] = {
        {1000000, 0.25f, 0.25f, 1500000},
        {7, 0, 0, 7},
        {3, 0.5f, 0, 4},  // 4.5 cut toward zero
        {10, 0.1f, 0.2f, 13},
        {INT64_MAX, 1.0f, 0, INT64_MAX},  // past the largest amount it stays the largest
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropItemManager::ApplyGainRate(c.count, c.equip, c.boost), c.result) << c.count;
}

TEST_F(BattleDrops, TheSpawnCallMakesThePiecesWithTheRatesOfTheirKind) {
    Game().pAbilityData().SetGoldGetRate(0.5f);
    Game().pAbilityData().SetSoulGetRate(1.0f);
    Kill(EItemType::Gold, 1000000);
    EXPECT_EQ(LiveAmounts(), (std::vector<int64_t>{750000, 750000}));
    Kill(EItemType::Soul, 50);  // 100 soul in at most three pieces
    EXPECT_EQ(drops->pDropItems().size(), 5u);
    Kill(EItemType::Gem, 9);  // no rate, at most two pieces
    EXPECT_EQ(LiveAmounts(), (std::vector<int64_t>{750000, 750000, 33, 22, 45, 4, 5}));
    Kill(EItemType::Gold, 0);
    EXPECT_EQ(drops->pDropItems().size(), 7u);
    for (DropItem* d : drops->pDropItems()) {
        EXPECT_TRUE(d->pIsSpawned());
        ASSERT_NE(d->pGbjResource(), nullptr) << "each piece shows its picture";
        EXPECT_EQ(d->pGbjResource()->parent(), d->gameObject());
        auto* sprite = d->pGbjResource()->GetComponentInChildren<engine::SpriteRenderer>(true);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingLayerID(), SortingLayers::_dropItem);
        EXPECT_NEAR(d->pPos().x, 2.0f, 0.02f + 1e-6f);
        EXPECT_GE(d->pPos().z, 0.11f);
        EXPECT_LE(d->pPos().z, 0.28f);
    }

    // The whole reward reaches the account once, rates and all.
    driver.RunFor(2.5);
    EXPECT_EQ(Game().GetGold(), 1500000);
    EXPECT_EQ(Batch()._addGold, 1500000);
    EXPECT_EQ(Game().GetDropedSoul(), 100);
    EXPECT_EQ(Batch()._addDropedSoul, 100);
    EXPECT_EQ(Game().GetGem(), 9);
    EXPECT_TRUE(drops->pDropItems().empty());
}

// A piece's picture is drawn on the drop layer whether its pool made it ahead, grew for
// it, or hands it out again after an earlier piece gave it back.
TEST_F(BattleDrops, EveryPictureIsDrawnOnTheDropLayerAcrossPoolGrowthAndReuse) {
    const auto checkLayers = [&](const char* when) {
        for (DropItem* d : drops->pDropItems()) {
            ASSERT_NE(d->pGbjResource(), nullptr) << when;
            for (auto* r : d->pGbjResource()->GetComponentsInChildren<engine::Renderer>(true)) {
                EXPECT_EQ(r->sortingLayerID(), SortingLayers::_dropItem) << when;
                EXPECT_EQ(r->sortingOrder(), 0) << when;
            }
        }
    };
    const int32_t pool = DropItem::PicturePoolSize(EItemType::Gold);
    for (int32_t i = 0; i < pool; ++i) Kill(EItemType::Gold, 1000);  // two pieces each
    ASSERT_EQ(drops->pDropItems().size(), 2u * static_cast<size_t>(pool));
    EXPECT_GT(ResourceManager::Instance()->pool()->PoolSize(
                  ResourceManager::Instance()->LoadPrefab(DropItem::PicturePath(EItemType::Gold))),
              static_cast<size_t>(pool))
        << "the pool grew past what it made ahead";
    checkLayers("made ahead and grown");

    driver.RunFor(2.5);  // every piece handed over and back in the pool, keeping its picture
    ASSERT_TRUE(drops->pDropItems().empty());
    for (int32_t i = 0; i < pool; ++i) Kill(EItemType::Gold, 1000);
    checkLayers("handed out again");
}

TEST_F(BattleDrops, APieceBouncesOntoTheGroundOfItsDepthBeforeItIsHandedOver) {
    Kill(EItemType::Gold, 2);  // two pieces of 1
    ASSERT_EQ(drops->pDropItems().size(), 2u);
    std::vector<DropItem*> pieces = drops->pDropItems();
    std::vector<float> startX, depth;
    float highest = 0;
    for (DropItem* d : pieces) {
        startX.push_back(d->pPos().x);
        depth.push_back(d->pPos().z);
    }
    // Up first, then down to the ground line (world y = depth), all within 0.7 s.
    for (int f = 0; f < 39; ++f) {  // 0.65 s
        driver.RunFrame();
        highest = std::max(highest, pieces[0]->gameObject()->position().y);
    }
    EXPECT_GT(highest, depth[0] + 0.3f + 0.1f - 0.03f);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(pieces[i]->pIsSpawned()) << "not handed over before it lands";
        EXPECT_NEAR(pieces[i]->gameObject()->position().y, depth[i], 1e-4);
        EXPECT_LE(std::fabs(pieces[i]->gameObject()->position().x - startX[i]), 0.4f + 1e-4f);
    }
    EXPECT_EQ(Flying(EItemType::Gold), 0);
    driver.RunFor(0.1);
    EXPECT_TRUE(drops->pDropItems().empty()) << "handed over and back in the pool";
    EXPECT_EQ(Flying(EItemType::Gold), 2);
    EXPECT_EQ(Game().GetGold(), 0) << "credited when the icon arrives";
    EXPECT_EQ(drops->pool().size(), static_cast<size_t>(DropItemManager::kPoolSize));
}

TEST_F(BattleDrops, AKillsGoldReachesTheBalanceAndTheBatchAboutASecondLater) {
    Game().pAbilityData().SetGoldGetRate(0.2f);
    Game().SetGold(1000);
    Kill(EItemType::Gold, 250);  // 300 after the boost
    driver.RunFor(0.95);
    EXPECT_EQ(Game().GetGold(), 1000);
    EXPECT_EQ(Batch()._addGold, 0);
    driver.RunFor(0.1);
    EXPECT_EQ(Game().GetGold(), 1300);
    EXPECT_EQ(Batch()._addGold, 300);
    EXPECT_EQ(Game().GetSoul(), 0);
}

TEST_F(BattleDrops, TheBounceFollowsTheGameSpeedAndTheFlightDoesNot) {
    engine::Time::SetTimeScale(2);
    Kill(EItemType::Gold, 250);
    driver.RunFor(0.6);  // 0.35 s of bounce at double speed, then 0.3 s of flight
    EXPECT_EQ(Game().GetGold(), 0);
    driver.RunFor(0.1);
    EXPECT_EQ(Game().GetGold(), 250);
}

TEST_F(BattleDrops, StonesAreCreditedAtOnceAndFadeWithoutAnIcon) {
    struct Case {
        EItemType type;
        int64_t (GameData::*get)() const;
    };
    const Case cases[] = {{EItemType::RelicStone, &GameData::GetRelicStone},
                          {EItemType::WeaponStone_1, &GameData::GetWeaponStone_1},
                          {EItemType::WeaponStone_2, &GameData::GetWeaponStone_2}};
    for (const auto& c : cases) {
        Kill(c.type, 3);
        EXPECT_EQ((Game().*c.get)(), 3) << "as soon as it drops";
        Kill(c.type, 5, /*isAddAsset=*/false);
        EXPECT_EQ((Game().*c.get)(), 3) << "a shown-only reward credits nothing";
        driver.RunFor(0.8);
        auto* sprite =
            drops->pDropItems().front()->pGbjResource()->GetComponentInChildren<engine::SpriteRenderer>(true);
        EXPECT_LT(sprite->alpha(), 1.0f) << "fading after its bounce";
        driver.RunFor(0.3);
        EXPECT_EQ(drops->pDropItems().size(), 2u) << "the credited pieces went after 1 s; the others stay";
        drops->DespawnAll();
        EXPECT_EQ((Game().*c.get)(), 3);
    }
    for (auto type : {EItemType::Gold, EItemType::Gem, EItemType::Soul}) EXPECT_EQ(Flying(type), 0);
    EXPECT_EQ(Game().GetGold(), 0);
}

TEST_F(BattleDrops, InfinityDropsGlowAndStayOnTheGroundUntilCleared) {
    Kill(EItemType::Infinite_crystal, 2, false);
    Kill(EItemType::Ability_orb, 1, false);
    ASSERT_EQ(drops->pDropItems().size(), 3u);
    for (DropItem* d : drops->pDropItems()) EXPECT_NE(d->pGbjEffect(), nullptr);
    driver.RunFor(10);
    EXPECT_EQ(drops->pDropItems().size(), 3u);
    for (DropItem* d : drops->pDropItems()) {
        EXPECT_TRUE(d->pIsLanded());
        EXPECT_NEAR(d->gameObject()->position().y, d->pPos().z, 1e-4) << "on the ground";
    }
    MakeLane()->Init(nullptr, false);  // the lane does not know drops
    EXPECT_EQ(drops->pDropItems().size(), 3u);
    drops->DespawnAll();
    EXPECT_TRUE(drops->pDropItems().empty());
    EXPECT_EQ(Game().GetGem() + Game().GetGold() + Game().GetObsidian(), 0);
}

TEST_F(BattleDrops, PiecesClearedBeforeTheHandOverAreCreditedOnce) {
    Kill(EItemType::Gold, 100);
    Kill(EItemType::Soul, 30);
    Kill(EItemType::Obsidian, 4);
    driver.RunFor(0.3);
    drops->DespawnAll();  // a mode leaves the lane mid-bounce
    EXPECT_EQ(Game().GetGold(), 100);
    EXPECT_EQ(Batch()._addGold, 100);
    EXPECT_EQ(Game().GetDropedSoul(), 30);
    EXPECT_EQ(Batch()._addDropedSoul, 30);
    EXPECT_EQ(Game().GetObsidian(), 4);
    driver.RunFor(3);
    drops->DespawnAll();
    EXPECT_EQ(Game().GetGold(), 100);
    EXPECT_EQ(Batch()._addGold, 100);
    EXPECT_EQ(Game().GetDropedSoul(), 30);
    EXPECT_EQ(Game().GetObsidian(), 4);
    for (auto type : {EItemType::Gold, EItemType::Soul, EItemType::Obsidian}) EXPECT_EQ(Flying(type), 0);
}

TEST_F(BattleDrops, ASeededFightDropsTheSameWay) {
    auto run = [this] {
        BattleRandom::Seed(77);
        Kill(EItemType::Gold, 40);
        driver.RunFor(0.65);
        std::vector<float> at;
        for (DropItem* d : drops->pDropItems()) {
            at.push_back(d->gameObject()->position().x);
            at.push_back(d->gameObject()->position().y);
        }
        drops->DespawnAll();
        return at;
    };
    const auto first = run();
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(run(), first);
}

}  // namespace

// What a piece shows the moment it drops: its own kind's picture, fresh, on this piece.
void ExpectFreshPicture(DropItem* d, EItemType type, const char* when) {
    engine::SceneObject* picture = d->pGbjResource();
    ASSERT_NE(picture, nullptr) << when;
    EXPECT_EQ(picture->parent(), d->gameObject()) << when;
    EXPECT_TRUE(picture->activeInHierarchy()) << when;
    EXPECT_EQ(picture->localPosition(), engine::Vec3::zero()) << when;
    EXPECT_EQ(picture->localScale(), engine::Vec3::one()) << when;
    EXPECT_EQ(picture->rotation(), engine::Quaternion::identity()) << when;
    auto* sprite = picture->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr) << when;
    EXPECT_EQ(sprite->sprite(), ResourceManager::Instance()->GetSprite_ItemType(type)) << when;
    EXPECT_EQ(sprite->color(), engine::Color::white()) << when;
    EXPECT_EQ(sprite->sortingLayerID(), SortingLayers::_dropItem) << when;
    EXPECT_EQ(sprite->sortingOrder(), 0) << when;
    EXPECT_EQ(d->pGbjEffect() != nullptr, DropItem::EffectPath(type) != nullptr) << when;
}

// One pooled piece serves every drop in turn, so each drop finds the last one's leftovers:
// another kind's picture, a faded sprite, a glow, or a hop cut short.
TEST_F(BattleDrops, APooledPieceComesBackAsEachKindInTurnLookingNew) {
    drops->InitPool<DropItem>(1);
    struct Case {
        EItemType type;
        bool isAddAsset;
        double clearAfter;  // < 0: runs to its own end
        int64_t (GameData::*balance)() const;
        int64_t credited;  // by the piece of 1
    };
    const Case cases[] = {
        {EItemType::Gold, true, -1, &GameData::GetGold, 1},
        {EItemType::Gold, true, -1, &GameData::GetGold, 1},                // the same kind again
        {EItemType::RelicStone, true, -1, &GameData::GetRelicStone, 1},    // faded out
        {EItemType::RelicStone, true, 0.85, &GameData::GetRelicStone, 1},  // cleared mid-fade
        {EItemType::RelicStone, true, -1, &GameData::GetRelicStone, 1},
        {EItemType::Soul, true, 0.3, &GameData::GetDropedSoul, 1},  // cleared mid-hop
        {EItemType::Soul, true, -1, &GameData::GetDropedSoul, 1},
        {EItemType::Infinite_crystal, false, 2.0, nullptr, 0},  // a glowing tally
        {EItemType::Gem, true, -1, &GameData::GetGem, 1},
        {EItemType::Ability_orb, true, -1, nullptr, 0},  // glows and fades
        {EItemType::WeaponStone_2, true, 0.1, &GameData::GetWeaponStone_2, 1},
        {EItemType::Obsidian, true, -1, &GameData::GetObsidian, 1},
        {EItemType::Quartz, true, -1, &GameData::GetQuartz, 1},
        {EItemType::Relic, true, -1, nullptr, 0},
        {EItemType::Gold, true, -1, &GameData::GetGold, 1},
    };
    DropItem* piece = nullptr;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string when = "case " + std::to_string(i);
        const int64_t before = c.balance ? (Game().*c.balance)() : 0;
        Kill(c.type, 1, c.isAddAsset);
        ASSERT_EQ(drops->pDropItems().size(), 1u) << when;
        DropItem* d = drops->pDropItems().front();
        if (piece) {
            EXPECT_EQ(d, piece) << when << ": the pooled piece is reused";
        }
        piece = d;
        ExpectFreshPicture(d, c.type, when.c_str());
        const engine::Vec3 start = d->pPos();

        driver.RunFor(0.1);
        auto* sprite = d->pGbjResource()->GetComponentInChildren<engine::SpriteRenderer>(true);
        EXPECT_EQ(sprite->alpha(), 1.0f) << when << ": no fade carried over";
        EXPECT_LE(std::fabs(d->gameObject()->position().x - start.x), 0.4f + 1e-4f)
            << when << ": hops from where it dropped";
        if (c.clearAfter < 0) {
            driver.RunFor(2.5);
        } else {
            driver.RunFor(c.clearAfter - 0.1);
            drops->DespawnAll();  // credits what it carries at once; the next drop follows at once
        }
        ASSERT_TRUE(drops->pDropItems().empty()) << when;
        EXPECT_FALSE(piece->gameObject()->activeSelf()) << when;
        if (c.balance) {
            EXPECT_EQ((Game().*c.balance)(), before + c.credited) << when << ": credited once";
        }
    }
    for (auto type : {EItemType::Gold, EItemType::Soul, EItemType::Gem}) EXPECT_EQ(Flying(type), 0);
}

// A clearing of every pool takes back the pictures that pooled pieces kept; by the time
// such a piece drops again its old picture may be somebody else's.
TEST_F(BattleDrops, APictureTakenBackWhilePooledIsNeverTakenFromItsNextOwner) {
    drops->InitPool<DropItem>(1);
    ResourceManager* resources = ResourceManager::Instance();
    Kill(EItemType::Gold, 1);
    DropItem* piece = drops->pDropItems().front();
    driver.RunFor(2.5);
    ASSERT_TRUE(drops->pDropItems().empty());

    resources->DespawnAllGbj();
    auto* holder = engine::SceneObject::Create("Holder");
    std::vector<engine::SceneObject*> held;
    const int32_t pool = DropItem::PicturePoolSize(EItemType::Gold);
    for (int32_t i = 0; i < pool; ++i)  // every picture the pool has, the piece's old one too
        held.push_back(resources->SpawnGbj(DropItem::PicturePath(EItemType::Gold), holder, true));

    Kill(EItemType::Gold, 1);
    ASSERT_EQ(drops->pDropItems().front(), piece);
    ExpectFreshPicture(piece, EItemType::Gold, "after the clearing");
    for (engine::SceneObject* object : held) {
        EXPECT_NE(object, piece->pGbjResource());
        EXPECT_EQ(object->parent(), holder);
        EXPECT_TRUE(object->activeSelf());
    }

    // Pictures destroyed with every pool are made again.
    driver.RunFor(2.5);
    resources->Clear();
    Kill(EItemType::Soul, 1);
    ASSERT_EQ(drops->pDropItems().front(), piece);
    ExpectFreshPicture(piece, EItemType::Soul, "after every picture was destroyed");
    driver.RunFor(2.5);
    EXPECT_EQ(Game().GetGold(), 2);
    EXPECT_EQ(Game().GetDropedSoul(), 1);
}

namespace {

// A burst of deaths with a small pool can clear a piece and drop it again before a frame
// passes, or clear it mid-hop and drop it again at once: the new drop hops afresh from its
// new place and nothing of the cut hop moves it.
TEST_F(BattleDrops, APieceClearedAndDroppedAgainHopsAfreshFromItsNewPlace) {
    drops->InitPool<DropItem>(1);
    for (double cutAfter : {0.0, 0.1, 0.3, 0.52}) {  // before its first frame, rising, falling, at the end
        SCOPED_TRACE(cutAfter);
        const int64_t gold = Game().GetGold();
        Kill(EItemType::Gold, 1, true, {2.0f, 0.3f, 0.2f});
        if (cutAfter > 0) driver.RunFor(cutAfter);
        drops->DespawnAll();
        EXPECT_EQ(Game().GetGold(), gold + 1) << "the cut piece is credited at once";
        Kill(EItemType::Gold, 1, true, {-1.0f, 0.5f, 0.2f});
        ASSERT_EQ(drops->pDropItems().size(), 1u);
        DropItem* d = drops->pDropItems().front();
        const engine::Vec3 start = d->pPos();
        float highest = start.y + start.z;
        for (int f = 0; f < 39; ++f) {  // 0.65 s
            driver.RunFrame();
            const engine::Vec3 p = d->gameObject()->position();
            highest = std::max(highest, p.y);
            ASSERT_LE(std::fabs(p.x - start.x), 0.4f + 1e-4f) << "frame " << f;
        }
        EXPECT_GE(highest, start.y + start.z + 0.1f - 1e-4f) << "it rose";
        EXPECT_NEAR(d->gameObject()->position().y, start.z, 1e-4) << "on the ground of its depth";
        driver.RunFor(2.5);
        EXPECT_TRUE(drops->pDropItems().empty());
        EXPECT_EQ(Game().GetGold(), gold + 2) << "each drop credited once";
    }
}

}  // namespace
