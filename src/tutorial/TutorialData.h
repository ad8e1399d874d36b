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
    void Apply(const Record& r) {
        _step_Main = r.main;
        _step_Ego = r.ego;
        _step_Exhibition = r.exhibition;
        _step_Mine = r.mine;
        _step_Maze = r.maze;
        _step_Relic = r.relic;
    }

    int32_t _step_Main = 0, _step_Ego = 0, _step_Exhibition = 0, _step_Mine = 0, _step_Maze = 0,
            _step_Relic = 0;
};
