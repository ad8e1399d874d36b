#pragma once
// The tutorial overlay (124): over the game's screens while a step or a hint is on
// screen. It carries one holder per stored track and one per guide-mission hint; the
// back key passes it.
#include "engine/base/Math.h"
#include "tutorial/UICom_Tutorial_Holders.h"
#include "tutorial/UICom_Tutorial_Main.h"
#include "ui/UIPanel_Base.h"

class UIPanel_Tutorial : public UIPanel_Base {
public:
    // False, changing nothing, when already shown; otherwise every holder starts hidden.
    bool Show() override;

// clang-format off
#define TUTORIAL_HOLDERS(X) \
    X(Main, Main) \
    X(Ego, Ego) \
    X(Exhibition, Exhibition) \
    X(Mine, Mine) \
    X(Maze, Maze) \
    X(Relic, Relic) \
    X(Mission_1_2, Mission_1_2) \
    X(Mission_1_3, Mission_1_3) \
    X(Mission_1_4, Mission_1_4) \
    X(Mission_1_5, Mission_1_5) \
    X(Mission_1_8, Mission_1_8) \
    X(Mission_2_1, Mission_2_1) \
    X(Mission_2_2, Mission_2_2) \
    X(Mission_2_3, Mission_2_3) \
    X(Mission_2_4, Mission_2_4) \
    X(Mission_2_5, Mission_2_5) \
    X(Mission_2_6, Mission_2_6) \
    X(Mission_2_7, Mission_2_7) \
    X(Mission_2_8, Mission_2_8) \
    X(Mission_3_1, Mission_3_1) \
    X(Mission_3_2, Mission_3_2) \
    X(Mission_3_3, Mission_3_3) \
    X(Mission_4_1, Mission_4_1) \
    X(Mission_4_2, Mission_4_2) \
    X(Mission_4_3, Mission_4_3) \
    X(Mission_4_4, Mission_4_4)
// clang-format on
#define TUTORIAL_ACCESSOR(Name, Field)       \
    UICom_Tutorial_##Name* p##Name() const { \
        return _##Field.Get();               \
    }
    TUTORIAL_HOLDERS(TUTORIAL_ACCESSOR)
#undef TUTORIAL_ACCESSOR

    // Every holder in field order.
    std::vector<UICom_Tutorial_Holder*> Holders() const;

    engine::Color _colorDim{0, 0, 0, 1};
    engine::Ref<engine::SceneObject> _gbjControlLock;
    float _controlDelay = 0.5f;

protected:
    void Awake() override;

private:
#define TUTORIAL_FIELD(Name, Field) engine::Ref<UICom_Tutorial_##Name> _##Field;
    TUTORIAL_HOLDERS(TUTORIAL_FIELD)
#undef TUTORIAL_FIELD
    friend void BindTutorialHolders(UIPanel_Tutorial&);
};

// The lower-case field names the panel's holders keep in its layout.
inline constexpr int32_t kTutorialHolderCount = 26;
