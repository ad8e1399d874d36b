/*
 * Lends out pooled damage texts by kind and steps the motions of those on screen. Show takes a
 * hidden text from a heap of free places, or loads a new one, and the text registers its own
 * motion through PlayMotion. Update steps the motions and hides a text whose motion is over. That
 * hiding calls back into StopMotion, Counted and Freed, so the pool, the counts and the motion
 * list stay in step.
 */
#include "battle/InGameTextManager.h"

#include <algorithm>
#include <functional>

#include "battle/BattleTemplates.h"
#include "core/ResourceManager.h"
#include "engine/frame/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

using EType = IngameText::EType;

const char* InGameTextManager::PathOf(EType type) {
    switch (type) {
        case EType::Ally:
            return Damage_Ally;
        case EType::Ally_Cri:
            return Damage_Ally_Cri;
        case EType::Ally_Dot:
            return Damage_Ally_Dot;
        case EType::Enemy:
            return Damage_Enemy;
        case EType::Enemy_Cri:
            return Damage_Enemy_Cri;
        case EType::Enemy_Dot:
            return Damage_Enemy_Dot;
        case EType::Heal:
            return Heal;
        case EType::None:
            break;
    }
    return nullptr;
}

void InGameTextManager::Awake() {
    Singleton::Awake();
    _trans = gameObject();
    BattleTemplates::Register();
    Preload();
}

// Walks the kinds by number, so the enum values from Ally to Heal must stay consecutive. With the
// lists emptied first, places start again at 0 and ten loaded texts take 0 to 9.
void InGameTextManager::Preload() {
    for (int32_t k = static_cast<int32_t>(EType::Ally); k <= static_cast<int32_t>(EType::Heal); ++k) {
        const auto type = static_cast<EType>(k);
        _texts[type].clear();
        _free[type].clear();
        for (int32_t i = 0; i < kPreloadCount; ++i) AddText(type);
    }
}

IngameText* InGameTextManager::AddText(EType type) {
    const char* path = PathOf(type);
    if (!path) return nullptr;
    // A copy of its own: the resource pool hands out any inactive instance, and a free
    // text is an inactive one, so pooled copies would be handed to two texts at once.
    auto* object = ResourceManager::Instance()->LoadGbj(path, _trans);
    auto* text = object ? object->GetComponent<IngameText>() : nullptr;
    if (!text) return nullptr;
    // Hidden before SetPoolPlace, so OnDisable still sees index -1 and does not call Freed. In the
    // other order the place could enter the heap twice, while GetText removes one entry after an
    // add.
    object->SetActive(false);
    auto& list = _texts[type];
    text->SetPoolPlace(type, static_cast<int32_t>(list.size()));
    Freed(type, static_cast<int32_t>(list.size()));
    list.push_back(text);
    return text;
}

int32_t InGameTextManager::ShowingCount(EType type) const {
    const auto k = static_cast<size_t>(type);
    // A negative kind becomes a huge size_t, so this one test covers both ends.
    return k < _showing.size() ? _showing[k] : 0;
}

void InGameTextManager::Counted(EType type, int32_t change) {
    const auto k = static_cast<size_t>(type);
    if (k < _showing.size()) _showing[k] += change;
}

void InGameTextManager::Freed(EType type, int32_t index) {
    auto& heap = _free[type];
    heap.push_back(index);
    // std::greater turns the standard max-heap into a min-heap: with places 4, 1 and 7 free, the
    // front is 1.
    std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

// The returned text's place has left the heap. The caller must show the text, so that hiding it
// gives the place back, or call Freed itself; otherwise the pool would not offer it again.
IngameText* InGameTextManager::GetText(EType type) {
    if (type == EType::None) return nullptr;
    const auto& list = _texts[type];
    auto& heap = _free[type];
    while (!heap.empty()) {
        const int32_t index = heap.front();
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        heap.pop_back();
        // A place shown since (or told twice) is passed over.
        IngameText* text =
            static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
        if (text && !text->pGbj()->activeSelf()) return text;
    }
    IngameText* text = AddText(type);
    if (text) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());  // its own place, the only one left
        heap.pop_back();
    }
    return text;
}

void InGameTextManager::Show(EType type, int64_t number, engine::Vec3 pos) {
    if (type == EType::None) return;
    IngameText* text = GetText(type);
    if (!text) return;
    text->pGbj()->SetAsLastSibling();
    text->Show(number, pos);
}

void InGameTextManager::Clear() {
    // Hiding runs OnDisable, which stops the motion and frees the place; neither touches _texts,
    // so these loops stay valid.
    for (auto& [type, list] : _texts)
        for (auto* text : list)
            if (text && text->pGbj()->activeSelf()) text->pGbj()->SetActive(false);
}

void InGameTextManager::PlayMotion(int32_t& slot, IngameText::Motion motion) {
    if (slot < 0) {
        slot = static_cast<int32_t>(_motionAt.size());
        _motionAt.push_back(-1);
    }
    motion.fresh = true;
    const MotionOwner owner{slot, static_cast<uint32_t>(engine::scene::UpdatePassCount())};
    // Taken after the push_back above, which may move the array and leave an earlier reference
    // dangling.
    int32_t& at = _motionAt[static_cast<size_t>(slot)];
    if (at >= 0) {  // a restart keeps its place
        _motions[static_cast<size_t>(at)] = motion;
        _motionOwners[static_cast<size_t>(at)] = owner;
        return;
    }
    at = static_cast<int32_t>(_motions.size());
    _motions.push_back(motion);
    _motionOwners.push_back(owner);
}

void InGameTextManager::StopMotion(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= _motionAt.size()) return;
    int32_t& at = _motionAt[static_cast<size_t>(slot)];
    if (at < 0) return;
    // Marked, not erased: Update gets here through SetActive(false) while walking _motions, and an
    // erase would shift the entries still to be stepped.
    _motions[static_cast<size_t>(at)].trans = nullptr;
    // With -1 a second stop does nothing, and the next PlayMotion appends a new entry instead of
    // refilling the hole.
    at = -1;
    ++_motionHoles;
}

void InGameTextManager::Update() {
    // A motion started during this pass (by a component called before this one) waits for
    // the next, as a text shown then would have joined the pass too late for this frame.
    const auto pass = static_cast<uint32_t>(engine::scene::UpdatePassCount());
    const float deltaTime = engine::Time::deltaTime();
    for (size_t i = 0; i < _motions.size(); ++i) {
        IngameText::Motion& motion = _motions[i];
        if (!motion.trans) continue;
        if (motion.fresh) {
            if (_motionOwners[i].pass == pass) continue;
            motion.fresh = false;
        }
        // Over: the text hides, free in its pool again, and its stop leaves a hole here.
        if (!IngameText::StepMotion(motion, deltaTime)) motion.trans->SetActive(false);
    }
    // Compacts once half the entries are holes: of 10, 4 holes wait (8 < 10) and 5 are closed.
    if (_motionHoles == 0 || _motionHoles * 2 < _motions.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < _motions.size(); ++i) {
        if (!_motions[i].trans) continue;
        // kept never passes i, so no unread entry is overwritten. It is raised in the last of the
        // three statements, as all of them need the same value.
        _motionAt[static_cast<size_t>(_motionOwners[i].slot)] = static_cast<int32_t>(kept);
        _motions[kept] = _motions[i];
        _motionOwners[kept++] = _motionOwners[i];
    }
    _motions.resize(kept);
    _motionOwners.resize(kept);
    _motionHoles = 0;
}
