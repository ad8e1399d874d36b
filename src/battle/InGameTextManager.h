#pragma once
// Shows damage numbers over fighters: one pool of ready-made texts per kind, grown on
// demand and never shrunk while the manager lives.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "battle/IngameText.h"
#include "core/Singleton.h"

class InGameTextManager : public Singleton<InGameTextManager> {
public:
    static constexpr const char* Damage_Ally = "Objects/InGameTexts/Damage_Ally";
    static constexpr const char* Damage_Ally_Cri = "Objects/InGameTexts/Damage_Ally_Cri";
    static constexpr const char* Damage_Ally_Dot = "Objects/InGameTexts/Damage_Ally_Dot";
    static constexpr const char* Damage_Enemy = "Objects/InGameTexts/Damage_Enemy";
    static constexpr const char* Damage_Enemy_Cri = "Objects/InGameTexts/Damage_Enemy_Cri";
    static constexpr const char* Damage_Enemy_Dot = "Objects/InGameTexts/Damage_Enemy_Dot";
    static constexpr const char* Heal = "Objects/InGameTexts/Heal";
    static constexpr int32_t kPreloadCount = 10;

    // The template path of a kind; none for None or a value outside the kinds.
    static const char* PathOf(IngameText::EType type);

    void Show(IngameText::EType type, int64_t number, engine::Vec3 pos);
    void Clear();
    void Preload();
    IngameText* AddText(IngameText::EType type);
    // The first free text of the kind in pool order; a new one when none is free.
    IngameText* GetText(IngameText::EType type);
    // A text of the pool was hidden (by its place in the pool of its kind).
    void Freed(IngameText::EType type, int32_t index);
    const std::vector<IngameText*>& Texts(IngameText::EType type) { return _texts[type]; }
    // How many texts of the kind are showing, kept as they show and hide: no pool is read.
    int32_t ShowingCount(IngameText::EType type) const;
    void Counted(IngameText::EType type, int32_t change);

    // Starts (or restarts) the motion of a text, whose handle on it is `slot` (given here when
    // it has none yet). Its first step is on the first Update pass that begins after this
    // call, as a text's own Update would have been.
    void PlayMotion(int32_t& slot, IngameText::Motion motion);
    void StopMotion(int32_t slot);

protected:
    void Awake() override;
    // Steps every showing text's motion, in show order.
    void Update() override;

private:
    engine::SceneObject* _trans = nullptr;
    std::map<IngameText::EType, std::vector<IngameText*>> _texts;
    // Per kind, a min-heap of the places of hidden texts: every hidden text is in it at least
    // once, so its least live place is the first free text without reading the pool.
    std::map<IngameText::EType, std::vector<int32_t>> _free;
    std::array<int32_t, static_cast<size_t>(IngameText::EType::Heal) + 1> _showing{};
    // The motions of the showing texts in the order they were shown, with holes where texts
    // stopped; the holes close once they are half the list, keeping the order.
    std::vector<IngameText::Motion> _motions;
    // Beside each motion, what its step reads only on its first frame and a compaction uses.
    struct MotionOwner {
        int32_t slot;   // the text's handle
        uint32_t pass;  // the Update pass (low bits) it was started in
    };
    std::vector<MotionOwner> _motionOwners;
    std::vector<int32_t> _motionAt;  // by a text's handle: its place in _motions, or -1
    size_t _motionHoles = 0;
};
