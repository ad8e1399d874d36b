#pragma once
// The tutorial tracks' next steps; -1 once a track is finished.
#include <cstdint>

#include "engine/data/Json.h"

class TutorialData {
public:
    void Init() {}
    void Init(const engine::json::Json& json) {
        auto read = [&](const char* key) {
            return json.is_object() && json.contains(key) && json[key].is_number_integer()
                       ? json[key].get<int32_t>()
                       : 0;
        };
        _step_Main = read("main");
        _step_Ego = read("ego");
        _step_Exhibition = read("exhibition");
        _step_Mine = read("mine");
        _step_Maze = read("maze");
        _step_Relic = read("relic");
    }

    int32_t _step_Main = 0, _step_Ego = 0, _step_Exhibition = 0, _step_Mine = 0, _step_Maze = 0,
            _step_Relic = 0;
};
