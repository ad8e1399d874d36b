#pragma once
// The pages of the ego, exhibition, mine, maze and relic tracks. They share the main track's page
// elements; each page is one of three entrances with, on some, a run of texts that its
// button turns before the state hears of the tap.
#include <vector>

#include "tutorial/UICom_Tutorial_Main.h"

// A page of a feature track. The layout picks the entrance, the texts and the dim layouts.
class UICom_Tutorial_TrackPage : public UICom_Tutorial_Main_View {
public:
    enum class Entrance {
        // Dim, then portrait and talk box, then the lock lifts (a talk page's first entrance).
        Talk,
        // The page fades in, the talk box slides in half a second late; the lock lifts.
        Slide,
        // The page fades in; the lock lifts after the control delay and half a second.
        Fade,
        // The page fades in and holds no lock and no button.
        FadeOnly,
    };
    // A text the button turns to and the dim layout that comes on with it (-1: unchanged).
    struct Turn {
        int32_t text = 0;
        int32_t dim = -1;
    };

    void Show(const TutorialParams& parameters) override;

    Entrance _entrance = Entrance::Talk;
    // The first text (0: the page's own, from its layout) and its dim layout.
    Turn _first;
    std::vector<Turn> _turns;
    std::vector<engine::Ref<engine::SceneObject>> _dims;
    // Index of the text on screen.
    int32_t _step = 0;

protected:
    void OnTap() override;
    // Until true the talk page keeps everything at alpha 0 and its lock on.
    virtual bool Ready() const { return true; }
    void ShowTurn(const Turn& turn);
    void RunControlLock(float seconds);
    engine::Routine CoUpdate();
    engine::Routine CoUpdateControlLock(float seconds);
};

// Ego page 00 waits for the new-weapon reveal to finish before it comes in.
class UICom_Tutorial_Ego_Step_00 : public UICom_Tutorial_TrackPage {
protected:
    bool Ready() const override;
};

// Maze page 01: its own button turns it from the talk to the cursor at a maze, and the
// second lock then leaves only that maze open to taps.
class UICom_Tutorial_Maze_Step_01 : public UICom_Tutorial_TrackPage {
public:
    void Show(const TutorialParams& parameters) override;

    engine::Ref<engine::SceneObject> _gbjBtn;
    engine::Ref<engine::SceneObject> _gbjCursor;
    engine::Ref<engine::SceneObject> _gbjControlLock_2;

protected:
    void OnTap() override;
};
