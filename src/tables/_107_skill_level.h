#pragma once
#include <cstdint>

class _107_skill_level {
public:
    // One row; owned by the table.
    class Values {
    public:
        int32_t _key = 0;
    };
};
