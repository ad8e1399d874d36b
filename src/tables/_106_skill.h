#pragma once
#include <cstdint>

class _106_skill {
public:
    // One row; owned by the table.
    class Values {
    public:
        int32_t _key = 0;
    };
};
