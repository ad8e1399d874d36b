#pragma once
// Shows damage numbers over fighters: one pool of ready-made texts per kind, grown on
// demand and never shrunk while the manager lives.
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
    IngameText* GetText(IngameText::EType type);
    const std::vector<IngameText*>& Texts(IngameText::EType type) { return _texts[type]; }

protected:
    void Awake() override;

private:
    engine::SceneObject* _trans = nullptr;
    std::map<IngameText::EType, std::vector<IngameText*>> _texts;
};
