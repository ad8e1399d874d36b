#pragma once
// The tutorial tracks' next steps; -1 once a track is finished.
#include <cstdint>

class ReplyReader;

class TutorialData {
public:
    struct Record {
        int32_t main = 0, ego = 0, exhibition = 0, mine = 0, maze = 0, relic = 0;
    };

    void Init() {}
    // The player download's "player_tutorial"; an absent track reads as 0.
    static Record Read(const ReplyReader& reply);
    void Init(const ReplyReader& reply) { Apply(Read(reply)); }
    void Apply(const Record& r) {
        _step_Main = r.main;
        _step_Ego = r.ego;
        _step_Exhibition = r.exhibition;
        _step_Mine = r.mine;
        _step_Maze = r.maze;
        _step_Relic = r.relic;
    }

    // Any track still to play.
    bool HasTutorial() const {
        return _step_Main != -1 || _step_Ego != -1 || _step_Exhibition != -1 || _step_Mine != -1 ||
               _step_Maze != -1 || _step_Relic != -1;
    }

    // Until the player record arrives no track plays.
    int32_t _step_Main = -1, _step_Ego = -1, _step_Exhibition = -1, _step_Mine = -1, _step_Maze = -1,
            _step_Relic = -1;
};
