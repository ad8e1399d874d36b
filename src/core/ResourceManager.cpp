/*
 * Loads templates and sprites by path or key and lends out pooled scene objects. The first
 * Instance() call registers the bundled backgrounds, creates the manager object and lets Awake
 * collect background sets and atlas sprites into maps that the getters then read. A spawn goes
 * from path through LoadPrefab's cache to a pool keyed by template, and a despawn parks the
 * instance under the manager, switched off. Being inactive is what marks an instance as free, so
 * activity and pending delayed despawns have to stay in step. Sprite getters turn enums into names
 * or keys and give null when nothing fits.
 */
#include "core/ResourceManager.h"

#include <algorithm>
#include <array>

#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/base/World.h"
#include "engine/data/Json.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "tables/TableManager.h"

using Table_Enums::EItemType;
using Table_Enums::EJobType;
using Table_Enums::EOption_Grade;
using Table_Enums::EWeaponType;

namespace {
namespace res = engine::resources;

constexpr std::string_view kBackgroundPrefix = "Objects/Background/";
// Upper limit for both the set number and the variant number that InitBackgrounds tries, each
// counted from 1.
constexpr int32_t kMaxBackgroundNumber = 98;

// The second static exists for its side effect: its initializer runs once, on the first call, and
// registers the reset that empties the slot. After such a reset the next Instance() builds a new
// manager.
engine::Ref<ResourceManager>& InstanceSlot() {
    static engine::Ref<ResourceManager> slot;
    static const bool registered =
        (engine::world::RegisterReset("ResourceManager.Instance", [] { slot.Reset(); }), true);
    (void)registered;
    return slot;
}

// Item icons, small and large: a UI sprite name, "P:" for the PVP atlas, "W:" and
// "X:" for a weapon and an XL weapon key, empty for none. Index = EItemType.
struct ItemIcon {
    std::string_view small;
    std::string_view large;
};
// The position of an entry is its meaning, so an entry inserted midway would shift the icons of
// all later item types. An empty name yields a null sprite.
constexpr std::array<ItemIcon, 67> kItemIcons{{
    {"", ""},
    {"Goods_Obsidian", "Large_Goods_Obsidian"},
    {"Goods_Soul", "Goods_Soul"},
    {"Goods_Gem", "Large_Goods_Gem"},
    {"Goods_Gold", "Goods_Gold"},
    {"Goods_Garnet", "Goods_Garnet"},
    {"Goods_Maze", "Goods_Maze"},
    {"Ico_Chaos_Key", "Ico_Chaos_Key"},
    {"Goods_Revelry", "Large_Goods_Revelry"},
    {"Goods_Revelry_Stone", "Large_Goods_Revelry_Stone"},
    {"Goods_Awaken_Stone", "Large_Goods_Awaken_Stone"},
    {"Goods_transcendence_Stone", "Large_Goods_Transcendence_Stone"},
    {"W:102001", "X:102001"},
    {"W:102002", "X:102002"},
    {"W:102003", "X:102003"},
    {"W:102004", "X:102004"},
    {"W:102005", "X:102005"},
    {"W:102006", "X:102006"},
    {"W:102007", "X:102007"},
    {"W:102008", "X:102008"},
    {"W:102009", "X:102009"},
    {"W:102010", "X:102010"},
    {"", ""},
    {"Goods_Weapon_Piece", "Large_Goods_Weapon_Piece"},
    {"Goods_Revelry_Point", "Large_Goods_Revelry_Point"},
    {"Goods_Honor", "Goods_Honor_L"},
    {"W:102011", "X:102011"},
    {"Goods_Revelry_Piece_1", "Goods_Revelry_Piece_1"},
    {"Goods_Revelry_Piece_2", "Goods_Revelry_Piece_2"},
    {"Goods_Revelry_Piece_3", "Goods_Revelry_Piece_3"},
    {"Goods_Revelry_Piece_4", "Goods_Revelry_Piece_4"},
    {"Goods_Revelry_Piece_5", "Goods_Revelry_Piece_5"},
    {"Goods_Revelry_Piece_6", "Goods_Revelry_Piece_6"},
    {"Random_ego_ticket", "Random_ego_ticket_XL"},
    {"Random_honor_ticket", "Random_honor_ticket_XL"},
    {"Random_super_ego_ticket", "Random_super_ego_ticket"},
    {"Random_super_honor_ticket", "Random_super_honor_ticket_XL"},
    {"Select_honor_ticket", "Select_honor_ticket_XL"},
    {"Select_super_honor_ticket", "Select_super_honor_ticket"},
    {"Select_ego_ticket", "Select_ego_ticket"},
    {"Add_AutoMergeTime_Ticket", "Add_AutoMergeTime_Ticket"},
    {"Add_MakeSpeedUpTime_Ticket", "Add_MakeSpeedUpTime_Ticket"},
    {"Add_GameSpeedUpTime_Ticket", "Add_GameSpeedUpTime_Ticket"},
    {"Add_AutoGetBoxTime_Ticket", "Add_AutoGetBoxTime_Ticket"},
    {"Add_AutoGoldUpTime_Ticket", "Add_AutoGoldUpTime_Ticket"},
    {"", ""},
    {"Goods_Gem", ""},
    {"W:102012", "X:102012"},
    {"Random_new_weapon_ticket", "Random_new_weapon_ticket_XL"},
    {"Infinity_crystal_S", "Infinity_crystal"},
    {"Random_6ego_weapon_ticket", "Random_6ego_weapon_ticket_XL"},
    {"Goods_Skin_Ticket", "Goods_Skin_Ticket"},
    {"AbilityMarbles_S", "Large_AbilityMarbles"},
    {"", ""},
    {"Ability_3star_Book_S", "Ability_3star_Book"},
    {"Goods_Skin_Ticket_3star", "Random_3Garde_Skin_Ticket"},
    {"Skin_ItemIcon", ""},
    {"Select_6ego_weapon_ticket_S", "Select_6ego_weapon_ticket_XL"},
    {"P:Trophy_Icon_S", "P:Trophy_Icon_S"},
    {"Knight_weapon_ticket_S", "Knight_weapon_ticket_XL"},
    {"Knight_weapon_ticket_S", "Knight_weapon_ticket_XL"},
    {"Magician_weapon_ticket_S", "Magician_weapon_ticket_XL"},
    {"Magician_weapon_ticket_S", "Magician_weapon_ticket_XL"},
    {"Soul_Stone5_S", "Large_Soul_Stone5"},
    {"Soul_Stone6_S", "Large_Soul_Stone6"},
    {"Goods_Weapon_God_Piece_S", "L_Goods_Weapon_God_Piece"},
    {"Select_5ego_weapon_ticket", "Select_5ego_weapon_ticket_XL"},
}};

// Index = EAssetType.
constexpr std::array<std::string_view, 23> kAssetIcons{"",
                                                       "Goods_Obsidian",
                                                       "Goods_Soul",
                                                       "",
                                                       "Goods_Jem",
                                                       "Goods_Gold",
                                                       "Goods_Garnet",
                                                       "Goods_Maze",
                                                       "Maze_Key",
                                                       "Goods_Revelry_Stone",
                                                       "Goods_Awaken_Stone",
                                                       "Goods_transcendence_Stone",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "Soul_Stone5_S",
                                                       "Soul_Stone6_S",
                                                       "Goods_Weapon_God_Piece_S"};

// Index = EOption_Grade 1..6.
constexpr std::array<std::string_view, 7> kRelicBoxes{"",
                                                      "IconBox_Revelry_Normal",
                                                      "IconBox_Revelry_Magic",
                                                      "IconBox_Revelry_Rare",
                                                      "IconBox_Revelry_Unique",
                                                      "IconBox_Revelry_Legend",
                                                      "IconBox_Revelry_Set"};

// Indexed by the tier, 0 to 3, which GetSprite_PVP_TierMark checks before reading.
constexpr std::array<std::string_view, 4> kTierMarks{"Bronz_Mark", "Silver_Mark", "Gold_Mark", "Master_Mark"};
// Indexed by EPVPType, 0 to 2; the words become the middle part of the banner names.
constexpr std::array<std::string_view, 3> kPvpModes{"Nor", "One", "Tour"};

// An empty word marks a job without weapon boxes; WeaponBox tests for it and returns null instead
// of building a name with a hole in it.
std::string_view JobWord(EJobType job) {
    switch (job) {
        case EJobType::Knight:
            return "Sword";
        case EJobType::Wizard:
            return "Staff";
        case EJobType::Cleric:
            return "Wand";
        case EJobType::Tank:
            return "Tank";
        default:
            return {};
    }
}

// The language form of the PVP pictures.
std::string_view LanguageForm() {
    switch (static_cast<int32_t>(TableManager::pLanguageType())) {
        case 1:
            return "Kor";
        case 3:
            return "Jap";
        case 5:
            return "Cha_S";
        case 6:
            return "Cha_T";
        default:
            return "Eng";
    }
}

// Removes each occurrence, resuming the search at the cut because the rest of the name has moved
// there: "102001(Clone)(Clone)" becomes "102001".
std::string RemoveClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
        name.erase(at, kClone.size());
    return name;
}
}  // namespace

// ---- SpawnPool

bool SpawnPool::IsPooled(const TemplatePtr& source) const {
    // Pools are found by the template's address, not by its path. LoadPrefab hands out the same
    // cached handle for a path until Clear, which keeps that path on one pool.
    return source && _pools.count(source.get()) != 0;
}

size_t SpawnPool::PoolSize(const TemplatePtr& source) const {
    const auto it = source ? _pools.find(source.get()) : _pools.end();
    return it == _pools.end() ? 0 : it->second.items.size();
}

// Adds one switched-off instance under the pool's object, and one entry each to items and spots.
// The two lists must grow and shrink together, since entry i of one describes entry i of the
// other.
engine::SceneObject* SpawnPool::Grow(Pool& pool, int32_t sortingLayer, int32_t sortingOrder) {
    engine::SceneObject* made = pool.source->Instantiate(gameObject());
    if (!made) return nullptr;
    made->SetActive(false);
    // Layer 0 with order 0 means "leave the template's own sorting alone".
    if (sortingLayer != 0 || sortingOrder != 0) Utils::SetSortingLayer(made, sortingLayer, sortingOrder);
    pool.items.emplace_back(made);
    pool.spots.emplace_back().Note(made);
    return made;
}

// Calling this for an existing pool adds `size` more instances; PreloadGbj and SpawnGbj check
// IsPooled first to avoid that. A size of 0 or less still creates the pool, empty, and
// NextInstance then grows it on demand.
void SpawnPool::Preload(const TemplatePtr& source, int32_t size, int32_t sortingLayer, int32_t sortingOrder) {
    if (!source) return;
    Pool& pool = _pools[source.get()];
    pool.source = source;
    for (int32_t i = 0; i < size; ++i) Grow(pool, sortingLayer, sortingOrder);
}

// Searches round-robin from where the last search ended and takes the first inactive instance.
// With three items and the cursor at 2 the order is 2, 0, 1. When all are in use the pool grows by
// one, without an upper limit. `isNew` tells the caller that the instance was made just now,
// without any sorting applied. A template without a pool is logged as an error and gives null.
engine::SceneObject* SpawnPool::NextInstance(const TemplatePtr& source, bool& isNew) {
    isNew = false;
    const auto it = source ? _pools.find(source.get()) : _pools.end();
    if (it == _pools.end()) {
        engine::log::Error("SpawnPool: no pool for '" + (source ? source->path() : std::string("null")) +
                           "'");
        return nullptr;
    }
    Pool& pool = it->second;
    // Instances destroyed by someone else leave the pool; the walk notices them, so the
    // list is compacted only when one is found (a burst of spawns walks a large pool).
    const auto gone = [](const engine::Ref<engine::SceneObject>& r) { return !r || r->destroyPending(); };
    const size_t count = pool.items.size();
    bool sawGone = false;
    engine::SceneObject* found = nullptr;
    for (size_t step = 0; step < count && !found; ++step) {
        // An empty pool never gets here, as the loop runs `count` times, so the modulo has no zero
        // divisor.
        const size_t at = (pool.cursor + step) % count;
        const auto& ref = pool.items[at];
        if (gone(ref)) {
            sawGone = true;
        } else if (!ref->activeSelf()) {
            found = ref.Get();
            pool.cursor = at + 1;  // taken modulo the size on the next call
        }
    }
    // The walk may have stopped early at a free instance, but this pass covers the whole list. The
    // cursor is not moved along with the entries: it is just a starting point, and any start still
    // visits all of them.
    if (sawGone) {  // both lists lose the same places, order kept
        size_t out = 0;
        for (size_t i = 0; i < count; ++i) {
            if (gone(pool.items[i])) continue;
            if (out != i) {
                pool.items[out] = std::move(pool.items[i]);
                pool.spots[out] = pool.spots[i];
            }
            ++out;
        }
        pool.items.resize(out);
        pool.spots.resize(out);
    }
    if (found) {
        // A burst hands out the next instances in a row: their memory comes in while this
        // one is set up, instead of one miss after another.
        if (!pool.spots.empty()) {
            // The modulo is needed because the cursor equals the size after the last item was
            // handed out, and can exceed it once the list has shrunk.
            pool.spots[pool.cursor % pool.spots.size()].Prefetch(4);
        }
        found->SetActive(true);
        return found;
    }
    // The zeros leave sorting to the caller: SpawnGbj applies its layer and order when it sees
    // isNew.
    engine::SceneObject* made = Grow(pool, 0, 0);
    if (!made) return nullptr;
    isNew = true;
    made->SetActive(true);
    return made;
}

// Takes back the instances in use as well as the free ones and keeps the pools, so later spawns
// reuse them. Destroyed instances resolve to null and are passed over.
void SpawnPool::DespawnAll(engine::SceneObject* parent) {
    for (auto& [key, pool] : _pools)
        for (auto& item : pool.items)
            if (auto* object = item.Get()) {
                object->SetParent(parent, true);
                object->SetActive(false);
            }
}

// Destroys instances even while they are in use. The objects have to go before the map is emptied,
// since its entries are the way to reach them.
void SpawnPool::Clear() {
    for (auto& [key, pool] : _pools)
        for (auto& item : pool.items)
            if (auto* object = item.Get()) engine::DestroyImmediate(object);
    _pools.clear();
}

// ---- ResourceManager

namespace {
IBundledArt*& InstalledArt() {
    static IBundledArt* art = nullptr;
    return art;
}
}  // namespace

// Stores the bare pointer without taking ownership, so the object must outlive its use. Its
// RegisterTemplates runs inside the Instance() call that builds the manager, so it has to be
// installed before that; MakeBackground looks the pointer up at each instantiation and also sees a
// later one.
void ResourceManager::InstallBundledArt(IBundledArt* art) {
    InstalledArt() = art;
}

// Templates are registered before the component is added because Awake calls InitBackgrounds,
// which looks them up and ends at the first set it cannot find. The result is read from the slot
// that Awake fills, not from the local pointer.
ResourceManager* ResourceManager::Instance() {
    auto& slot = InstanceSlot();
    if (slot) return slot.Get();
    RegisterBundledBackgrounds();
    if (IBundledArt* art = InstalledArt()) art->RegisterTemplates();
    auto* object = engine::SceneObject::Create("ResourceManger");
    object->DontDestroyOnLoad();
    auto* manager = object->AddComponent<ResourceManager>();
    if (manager) manager->EnsurePool();
    return slot.Get();
}

// Turns each manifest entry into a template that builds its picture when instantiated. Returns how
// many entries have a template afterwards, counting those that were registered before; a missing
// or malformed manifest gives 0.
size_t ResourceManager::RegisterBundledBackgrounds() {
    auto manifest = res::Load<engine::TextAsset>("Objects/Background/Backgrounds");
    if (!manifest) return 0;
    auto doc = engine::json::Parse(manifest->text());
    if (!doc || !doc->is_object() || !doc->contains("backgrounds") || !(*doc)["backgrounds"].is_array()) {
        engine::log::Warning("ResourceManager: the background manifest is not {\"backgrounds\": [...]}");
        return 0;
    }
    size_t count = 0;
    for (const auto& entry : (*doc)["backgrounds"]) {
        // An entry without a text name is passed over silently and not counted; the others still
        // load.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
        const std::string name = entry["name"].get<std::string>();
        engine::Sprite sprite;
        sprite.name = name;
        sprite.atlas = "Backgrounds";
        sprite.size = {entry.value("width", 720.0f), entry.value("height", 1280.0f)};
        if (auto color = engine::Color::FromHex(entry.value("color", std::string("#FFFFFF"))))
            sprite.color = *color;
        auto shared = std::make_shared<const engine::Sprite>(std::move(sprite));
        const std::string path = std::string(kBackgroundPrefix) + name;
        // A template already at this path wins over the manifest, so a repeated call replaces
        // nothing.
        if (res::HasTemplate(path)) {
            ++count;
            continue;
        }
        // "<set>_<variant>" belongs to theme <set>; the modes' named ones to none.
        int32_t index = -1;
        // "3_2" gives index 3. A name without an underscore, or with a part before it that is no
        // number, keeps -1.
        if (const auto cut = name.find('_'); cut != std::string::npos) {
            int32_t set = 0;
            if (engine::text::TryParse(name.substr(0, cut), set)) index = set;
        }
        // The body runs at each instantiation, long after this loop has ended, so it holds the
        // sprite through a shared pointer of its own. A 720 by 1280 picture is tiled over 7.2 by
        // 38.4 units: 720 * 0.01 wide and 3 * 1280 * 0.01 high.
        res::RegisterTemplate(path, [shared, index](engine::SceneObject& root) {
            auto* back = engine::SceneObject::Create("Back", &root);
            auto* sprite = back->AddComponent<engine::SpriteRenderer>();
            sprite->SetSprite(shared);
            sprite->SetDrawMode(engine::SpriteDrawMode::Tiled);
            // Three pictures high: the view sees the lane's picture above and below the
            // lane wherever the camera stands.
            sprite->SetSize({shared->size.x * 0.01f, 3 * shared->size.y * 0.01f});
            if (IBundledArt* art = InstalledArt()) art->MakeBackground(root, back, index);
        });
        ++count;
    }
    return count;
}

// Reuses a SpawnPool already on the object before adding one, and looks again if the remembered
// one has gone. Methods that need the pool go through here instead of reading _pool directly.
SpawnPool* ResourceManager::EnsurePool() {
    if (!_pool) {
        auto* found = gameObject()->GetComponent<SpawnPool>();
        _pool = found ? found : gameObject()->AddComponent<SpawnPool>();
    }
    return _pool.Get();
}

void ResourceManager::Awake() {
    auto& slot = InstanceSlot();
    // The first manager to wake keeps the slot. A further one still loads its own sprites but does
    // not become the Instance.
    if (!slot) slot = this;
    _trans = gameObject();
    InitBackgrounds();
    GetSpritesInAtlas_1("Atlas/WeaponAbility", _sprites_WeaponAbility);
    GetSpritesInAtlas_1("Atlas/WeaponAbility_XL", _sprites_WeaponAbility_XL);
    GetSpritesInAtlas_1("Atlas/UI", _sprites_UI);
    GetSpritesInAtlas_1("Atlas/UI_Pvp", _sprites_UI_PVP);
    GetSpritesInAtlas_1("Atlas/ShopIcon", _sprites_ShopIcon);
    GetSpritesInAtlas_1("Atlas/InGame", _sprites_InGame);
    GetSpritesInAtlas_1("Atlas/InfinityBonusIcon", _sprites_InfinityBonusIcon);
    GetSpritesInAtlas_2("Atlas/Weapons", _sprites_Weapon);
    GetSpritesInAtlas_2("Atlas/Weapon_XL", _sprites_Weapon_XL);
    GetSpritesInAtlas_2("Atlas/Relics", _sprites_Relic);
    GetSpritesInAtlas_2("Atlas/Skills", _sprites_Skill);
}

void ResourceManager::OnDestroy() {
    auto& slot = InstanceSlot();
    // The test keeps the destruction of a second manager from emptying the slot of the one in use.
    if (slot.Get() == this) slot.Reset();
}

// Expects sets and variants numbered from 1 without gaps. With 1_1, 1_2, 2_1 and 4_1 present, sets
// 1 and 2 are stored and set 4 is not reached. Each hit also lands in LoadPrefab's cache.
void ResourceManager::InitBackgrounds() {
    for (int32_t set = 1; set <= kMaxBackgroundNumber; ++set) {
        std::vector<TemplatePtr> variants;
        for (int32_t variant = 1; variant <= kMaxBackgroundNumber; ++variant) {
            auto found = LoadPrefab(std::string(kBackgroundPrefix) + std::to_string(set) + "_" +
                                    std::to_string(variant));
            if (!found) break;
            variants.push_back(std::move(found));
        }
        // A set without variant 1 counts as missing, even if it has a variant 2, and ends the
        // search for further sets.
        if (variants.empty()) break;
        _backgrounds[set] = std::move(variants);
    }
}

void ResourceManager::GetSpritesInAtlas_1(std::string_view path, NamedSprites& out) {
    auto atlas = res::Load<engine::SpriteAtlas>(path);
    if (!atlas) return;
    for (const auto& sprite : atlas->GetSprites()) out.emplace(RemoveClone(sprite->name), sprite);
}

// For atlases whose sprites are named by table key: "102001(Clone)" is stored under 102001. A name
// that is no number is reported and left out, and the rest of the atlas still loads.
void ResourceManager::GetSpritesInAtlas_2(std::string_view path, KeyedSprites& out) {
    auto atlas = res::Load<engine::SpriteAtlas>(path);
    if (!atlas) return;
    for (const auto& sprite : atlas->GetSprites()) {
        int32_t key = 0;
        const std::string name = RemoveClone(sprite->name);
        if (!engine::text::TryParse(name, key)) {
            engine::log::Warning("ResourceManager: sprite '" + name + "' of '" + std::string(path) +
                                 "' is not a decimal key");
            continue;
        }
        out.emplace(key, sprite);
    }
}

// Only hits are remembered. A path that failed is looked up again next time, so a template
// registered in the meantime is found. The miss is not logged here, because InitBackgrounds probes
// for absent paths as a matter of course.
TemplatePtr ResourceManager::LoadPrefab(std::string_view path) {
    if (auto it = _cached.find(path); it != _cached.end()) return it->second;
    auto found = res::LoadTemplate(path, res::Missing::Quiet);
    if (!found) return nullptr;
    _cached.emplace(std::string(path), found);
    return found;
}

// Makes an instance outside the pools, which the caller has to dispose of itself. The reset comes
// after the parenting because local values count relative to the new parent.
engine::SceneObject* ResourceManager::LoadObject(const TemplatePtr& source, engine::SceneObject* parent,
                                                 bool reset) {
    if (!source) {
        engine::log::Error("obj is null in ResourceManager.LoadObject");
        return nullptr;
    }
    engine::SceneObject* made = source->Instantiate(nullptr);
    if (!made) {
        engine::log::Error("game object is null in ResourceManager.LoadObject");
        return nullptr;
    }
    if (parent) made->SetParent(parent, true);
    if (reset) {
        made->SetLocalPosition(engine::Vec3::zero());
        made->SetLocalRotation(engine::Quaternion::identity());
        made->SetLocalScale(engine::Vec3::one());
    }
    return made;
}

engine::SceneObject* ResourceManager::LoadGbj(std::string_view path, engine::SceneObject* parent) {
    auto found = res::LoadTemplate(path, res::Missing::Quiet);
    // Does not return: LoadObject receives the null template, logs once more and gives null.
    if (!found) engine::log::Error("gameObj: " + std::string(path));
    return LoadObject(found, parent, true);
}

void ResourceManager::PreloadGbj(std::string_view path, int32_t capacity) {
    auto found = LoadPrefab(path);
    if (!found) {
        engine::log::Warning("ResourceManager: no template at '" + std::string(path) + "'");
        return;
    }
    PreloadGbj(found, capacity);
}

void ResourceManager::PreloadGbj(const TemplatePtr& source, int32_t capacity) {
    SpawnPool* pool = EnsurePool();
    // An existing pool is left as it is, whatever its size, so repeated preloading does not pile
    // up instances. The null test comes first because a null template is never pooled.
    if (source && !pool->IsPooled(source)) pool->Preload(source, capacity, 0, 0);
}

engine::SceneObject* ResourceManager::SpawnGbj(std::string_view path, engine::SceneObject* parent, bool reset,
                                               int32_t capacity, int32_t sortingLayer, int32_t sortingOrder) {
    auto found = LoadPrefab(path);
    if (!found) {
        engine::log::Warning("ResourceManager: no template at '" + std::string(path) + "'");
        return nullptr;
    }
    return SpawnGbj(found, parent, reset, capacity, sortingLayer, sortingOrder);
}

// The capacity counts just for the spawn that creates the pool. With capacity 3, the first call
// makes three instances and hands out one; a fourth spawn while all three are active grows the
// pool by one. Layer and order go to instances as they are made, and a reused instance is not
// sorted again.
engine::SceneObject* ResourceManager::SpawnGbj(const TemplatePtr& source, engine::SceneObject* parent,
                                               bool reset, int32_t capacity, int32_t sortingLayer,
                                               int32_t sortingOrder) {
    if (!source) return nullptr;
    SpawnPool* pool = EnsurePool();
    if (!pool->IsPooled(source)) pool->Preload(source, capacity, sortingLayer, sortingOrder);
    bool isNew = false;
    engine::SceneObject* instance = pool->NextInstance(source, isNew);
    if (!instance) return nullptr;
    // An instance switched off elsewhere before its delayed despawn ran out can be handed out
    // again. Without this the old routine would switch it off in the middle of its new use.
    CancelPendingDespawn(instance);
    if (parent) {
        // A reset sets the whole pose anew, so keeping the world pose across the move is
        // wasted work, unless the move switches the instance on or off: then hooks run
        // inside it and may look at the pose.
        const bool hooksRun = instance->activeInHierarchy() != parent->activeInHierarchy();
        instance->SetParent(parent, !reset || hooksRun);
    }
    if (reset) {
        // Position and scale are set relative to the parent, but the rotation in world terms, so
        // the instance does not take on the parent's turn.
        instance->SetLocalPosition(engine::Vec3::zero());
        instance->SetLocalScale(engine::Vec3::one());
        instance->SetRotation(engine::Quaternion::identity());
    }
    // Preloaded instances got their sorting in Grow; one made inside NextInstance was grown with
    // zeros and gets it here.
    if (isNew) Utils::SetSortingLayer(instance, sortingLayer, sortingOrder);
    return instance;
}

// Picks one variant of the set at random and takes it from a pool that starts with one instance.
// Without the reset, the instance keeps its world pose when it moves under the parent.
engine::SceneObject* ResourceManager::SpawnBackground(int32_t set, engine::SceneObject* parent) {
    const auto it = _backgrounds.find(set);
    if (it == _backgrounds.end() || it->second.empty()) {
        engine::log::Error("background not found (index = " + std::to_string(set) + ")");
        return nullptr;
    }
    const auto& variants = it->second;
    const auto pick = engine::random::Range(0, static_cast<int32_t>(variants.size()));
    return SpawnGbj(variants[static_cast<size_t>(pick)], parent, false, 1, 0, 0);
}

engine::SceneObject* ResourceManager::SpawnBackground(std::string_view name, engine::SceneObject* parent) {
    return SpawnGbj(std::string(kBackgroundPrefix) + std::string(name), parent, false, 1, 0, 0);
}

// The pointer serves purely as a lookup key and is not dereferenced.
void ResourceManager::CancelPendingDespawn(const engine::SceneObject* instance) {
    const auto it = _pendingDespawns.find(instance);
    if (it == _pendingDespawns.end()) return;
    StopRoutine(it->second);
    _pendingDespawns.erase(it);
}

// The latest call wins: a despawn after 5 seconds followed by one after 1 second leaves just the
// second pending. A delay of 0 or less returns the instance at once and drops a pending one.
void ResourceManager::DespawnGbj(engine::SceneObject* instance, float delay) {
    if (!instance) return;
    CancelPendingDespawn(instance);
    if (delay > 0.0f) {
        const auto handle = StartRoutine(CoDespawnGbj(instance, delay));
        // Stored after the routine has started, which is early enough because the routine erases
        // the entry only behind its wait.
        _pendingDespawns[instance] = handle;
        return;
    }
    instance->SetParent(_trans.Get(), true);
    instance->SetActive(false);
}

// The instance stays active during the wait, which keeps NextInstance from handing it out, and is
// moved to a parking place meanwhile. The reference is taken by value, so it lives in the routine
// and does not depend on the caller.
engine::Routine ResourceManager::CoDespawnGbj(engine::Ref<engine::SceneObject> instance, float delay) {
    if (auto* object = instance.Get()) {
        object->SetParent(_trans.Get(), true);
        object->SetPosition({0.0f, 10.0f, 0.0f});
    }
    co_await engine::WaitForSeconds(delay);
    // Resolved anew, because the object may have been destroyed during the wait.
    if (auto* object = instance.Get()) {
        object->SetActive(false);
        _pendingDespawns.erase(object);
    }
}

// Routines stop first, so that no delayed despawn is left to switch off an instance that has been
// spawned again. This stops all routines of the component, not just the despawns.
void ResourceManager::DespawnAllGbj() {
    StopAllRoutines();
    _pendingDespawns.clear();
    EnsurePool()->DespawnAll(_trans.Get());
}

// Asking loads the template into the cache as a side effect, but creates no pool for it.
bool ResourceManager::IsPool(std::string_view path) {
    auto found = LoadPrefab(path);
    return found && EnsurePool()->IsPooled(found);
}

// The path is relative to the "TextAsset/" folder. bundleName plays no part in the lookup and
// appears just in the error message.
std::shared_ptr<engine::TextAsset> ResourceManager::LoadTextAsset(std::string_view path,
                                                                  std::string_view bundleName) {
    auto found = res::Load<engine::TextAsset>("TextAsset/" + std::string(path), res::Missing::Quiet);
    if (!found)
        engine::log::Error("LoadTextAsset path: " + std::string(path) +
                           " / bundle : " + std::string(bundleName));
    return found;
}

// Destroys pooled instances, those in use included, and forgets cached templates. The background
// sets and sprite maps stay, so SpawnBackground by set still works and builds its pool anew.
void ResourceManager::Clear() {
    _cached.clear();
    EnsurePool()->Clear();
}

SpritePtr ResourceManager::Named(const NamedSprites& map, std::string_view name) {
    const auto it = map.find(std::string(name));
    return it == map.end() ? nullptr : it->second;
}

SpritePtr ResourceManager::Keyed(const KeyedSprites& map, int32_t key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Two keys have their picture under the key times 100, such as 102011 under 10201100; other keys
// are looked up as they are.
SpritePtr ResourceManager::GetSprite_Weapon(int32_t key) const {
    if (key == 102011)
        key = 10201100;
    else if (key == 102012)
        key = 10201200;
    return Keyed(_sprites_Weapon, key);
}

SpritePtr ResourceManager::GetSprite_WeaponAbility(const _139_ability::Values* row) const {
    return row ? Named(_sprites_WeaponAbility, row->_icon) : nullptr;
}
SpritePtr ResourceManager::GetSprite_WeaponAbility(int32_t key) const {
    return GetSprite_WeaponAbility(_139_ability::GetItem(key));
}
SpritePtr ResourceManager::GetSprite_WeaponAbility_XL(const _139_ability::Values* row) const {
    return row ? Named(_sprites_WeaponAbility_XL, row->_icon) : nullptr;
}
SpritePtr ResourceManager::GetSprite_WeaponAbility_XL(int32_t key) const {
    return GetSprite_WeaponAbility_XL(_139_ability::GetItem(key));
}
// The frame depends on the grade alone and comes from the UI atlas, unlike the ability's icon:
// grade 2 asks for "2Star_bg_S". Grades outside 1 to 3 have no frame.
SpritePtr ResourceManager::GetSprite_WeaponAbilityBack(const _139_ability::Values* row) const {
    if (!row || row->_grade < 1 || row->_grade > 3) return nullptr;
    return GetSprite_UI(std::to_string(row->_grade) + "Star_bg_S");
}
SpritePtr ResourceManager::GetSprite_WeaponAbilityBack(int32_t key) const {
    return GetSprite_WeaponAbilityBack(_139_ability::GetItem(key));
}
SpritePtr ResourceManager::GetSprite_WeaponAbilityBack_XL(const _139_ability::Values* row) const {
    if (!row || row->_grade < 1 || row->_grade > 3) return nullptr;
    return GetSprite_UI(std::to_string(row->_grade) + "Star_bg");
}
SpritePtr ResourceManager::GetSprite_WeaponAbilityBack_XL(int32_t key) const {
    return GetSprite_WeaponAbilityBack_XL(_139_ability::GetItem(key));
}

SpritePtr ResourceManager::GetSprite_Grade(int32_t grade) const {
    return GetSprite_UI("Grade_" + std::to_string(grade));
}

// Builds the name from its parts: an Ego weapon of a Wizard with honor, prefix "IconBox" and
// suffix "_G" gives "IconBox_Ego_Staff_Honor_G". Normal weapons use the `normal` name whatever the
// honor and job, and other types give null.
SpritePtr ResourceManager::WeaponBox(bool honor, EWeaponType type, EJobType job, std::string_view prefix,
                                     std::string_view suffix, std::string_view normal) const {
    if (type == EWeaponType::Normal) return GetSprite_UI(normal);
    if (type != EWeaponType::Ego && type != EWeaponType::SuperEgo) return nullptr;
    const std::string_view word = JobWord(job);
    if (word.empty()) return nullptr;
    std::string name(prefix);
    name += type == EWeaponType::Ego ? "_Ego_" : "_Awaken_";
    name += word;
    if (honor) name += "_Honor";
    name += suffix;
    return GetSprite_UI(name);
}

SpritePtr ResourceManager::GetSprite_WeaponBox(bool honor, EWeaponType type, EJobType job) const {
    return WeaponBox(honor, type, job, "IconBox", "", "IconBox_Normal");
}
SpritePtr ResourceManager::GetSprite_WeaponBox_Disabled(bool honor, EWeaponType type, EJobType job) const {
    return WeaponBox(honor, type, job, "IconBox", "_G", "IconBox_Normal_G");
}
SpritePtr ResourceManager::GetSprite_FormationWeaponBox(bool honor, EWeaponType type, EJobType job) const {
    return WeaponBox(honor, type, job, "FormationIconBox", "", "IconBox_Normal");
}

SpritePtr ResourceManager::GetSprite_RelicBox(bool honor, EOption_Grade grade) const {
    if (honor) return GetSprite_UI("IconBox_Revelry_Set_Honor");
    return GetSprite_OptionGrade(grade);
}

// With honor the grade is ignored and not even checked. Otherwise 1 to 6 is valid and grade 5
// gives "IconBox_Revelry_Legend_G".
SpritePtr ResourceManager::GetSprite_RelicBox_Disabled(bool honor, EOption_Grade grade) const {
    if (honor) return GetSprite_UI("IconBox_Revelry_Set_Honor_G");
    const auto at = static_cast<int32_t>(grade);
    if (at < 1 || at > 6) return nullptr;
    return GetSprite_UI(std::string(kRelicBoxes[static_cast<size_t>(at)]) + "_G");
}

SpritePtr ResourceManager::GetSprite_OptionGrade(EOption_Grade grade) const {
    const auto at = static_cast<int32_t>(grade);
    if (at < 1 || at > 6) return nullptr;
    return GetSprite_UI(kRelicBoxes[static_cast<size_t>(at)]);
}

SpritePtr ResourceManager::GetSprite_AssetType(EAssetType type) const {
    const auto at = static_cast<int32_t>(type);
    if (at < 0 || at >= static_cast<int32_t>(kAssetIcons.size()) ||
        kAssetIcons[static_cast<size_t>(at)].empty())
        return nullptr;
    return GetSprite_UI(kAssetIcons[static_cast<size_t>(at)]);
}

namespace {
// Reads the notation of kItemIcons: "W:102003" becomes weapon key 102003, "P:" cuts two characters
// and asks the PVP atlas, and a name without a prefix goes to the UI atlas.
SpritePtr ItemIconSprite(const ResourceManager& m, std::string_view spec) {
    if (spec.empty()) return nullptr;
    if (spec.starts_with("P:")) return m.GetSprite_UI_PVP(spec.substr(2));
    int32_t key = 0;
    if (spec.starts_with("W:") && engine::text::TryParse(spec.substr(2), key)) return m.GetSprite_Weapon(key);
    if (spec.starts_with("X:") && engine::text::TryParse(spec.substr(2), key))
        return m.GetSprite_Weapon_XL(key);
    return m.GetSprite_UI(spec);
}
}  // namespace

SpritePtr ResourceManager::GetSprite_ItemType(EItemType type) const {
    const auto at = static_cast<int32_t>(type);
    // The check is needed because an enum value can be a cast from a plain integer, as in the
    // integer overload of GetResourceHelperStr, and so lie outside the table.
    if (at < 0 || at >= static_cast<int32_t>(kItemIcons.size())) return nullptr;
    return ItemIconSprite(*this, kItemIcons[static_cast<size_t>(at)].small);
}

SpritePtr ResourceManager::GetSprite_ItemType_Large(EItemType type) const {
    const auto at = static_cast<int32_t>(type);
    if (at < 0 || at >= static_cast<int32_t>(kItemIcons.size())) return nullptr;
    return ItemIconSprite(*this, kItemIcons[static_cast<size_t>(at)].large);
}

SpritePtr ResourceManager::GetSprite_PVP_TierMark(int32_t tier) const {
    if (tier < 0 || tier > 3) return nullptr;
    return GetSprite_UI_PVP(kTierMarks[static_cast<size_t>(tier)]);
}

// Joins the mode and the language: type 1 with language 1 asks for "Banner_Title_One_Kor". A
// language without a form of its own gets the "Eng" picture.
SpritePtr ResourceManager::GetSprite_PVP_BannerTitle(EPVPType type) const {
    const auto at = static_cast<int32_t>(type);
    if (at < 0 || at > 2) return nullptr;
    return GetSprite_UI_PVP("Banner_Title_" + std::string(kPvpModes[static_cast<size_t>(at)]) + "_" +
                            std::string(LanguageForm()));
}

SpritePtr ResourceManager::GetSprite_PVP_BannerDesc(EPVPType type) const {
    const auto at = static_cast<int32_t>(type);
    if (at < 0 || at > 2) return nullptr;
    return GetSprite_UI_PVP("Banner_Desc_" + std::string(kPvpModes[static_cast<size_t>(at)]) + "_" +
                            std::string(LanguageForm()));
}

SpritePtr ResourceManager::GetSprite_PVP_Enter() const {
    return GetSprite_UI_PVP("BattleStart_" + std::string(LanguageForm()));
}

// Collects names that the getters can ask of the UI atlas, from the same tables and by the same
// patterns. A new table entry is picked up by itself, but a new job word, box kind or suffix has
// to be added here as well as in the getter. Names shared by several items appear once, in order
// of first use.
std::vector<std::string> ResourceManager::UiSpriteNames() {
    std::vector<std::string> names;
    auto add = [&names](std::string_view n) {
        if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.emplace_back(n);
    };
    for (const auto& icon : kItemIcons)
        for (std::string_view n : {icon.small, icon.large})
            if (n.size() > 2 && n[1] != ':') add(n);
    for (std::string_view n : kAssetIcons) add(n);
    for (std::string_view n : kRelicBoxes) {
        add(n);
        if (!n.empty()) add(std::string(n) + "_G");
    }
    add("IconBox_Revelry_Set_Honor");
    add("IconBox_Revelry_Set_Honor_G");
    add("IconBox_Normal");
    add("IconBox_Normal_G");
    for (std::string_view word : {"Sword", "Staff", "Wand", "Tank"})
        for (std::string_view kind : {"_Ego_", "_Awaken_"})
            for (std::string_view honor : {"", "_Honor"}) {
                // Repeats the order in which WeaponBox joins its parts. Four words, two kinds and
                // honor or not make 16 bases, and three names each make 48.
                const std::string base = std::string(kind) + std::string(word) + std::string(honor);
                add("IconBox" + base);
                add("IconBox" + base + "_G");
                add("FormationIconBox" + base);
            }
    for (int32_t star = 1; star <= 3; ++star) {
        add(std::to_string(star) + "Star_bg_S");
        add(std::to_string(star) + "Star_bg");
    }
    return names;
}

// The PVP counterpart, whose language list has to match the forms LanguageForm can return. Each of
// the five languages adds a title and a description for three modes plus one start picture, 35 in
// all; with the trophy and four tier marks that makes 40 names.
std::vector<std::string> ResourceManager::PvpSpriteNames() {
    std::vector<std::string> names{"Trophy_Icon_S"};
    for (std::string_view n : kTierMarks) names.emplace_back(n);
    for (std::string_view lang : {"Kor", "Jap", "Cha_S", "Cha_T", "Eng"}) {
        for (std::string_view mode : kPvpModes) {
            names.push_back("Banner_Title_" + std::string(mode) + "_" + std::string(lang));
            names.push_back("Banner_Desc_" + std::string(mode) + "_" + std::string(lang));
        }
        names.push_back("BattleStart_" + std::string(lang));
    }
    return names;
}
