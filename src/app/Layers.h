#pragma once
// The rendering layer numbers the battle draws on, filled once at start-up.
#include <cstdint>

class Layers {
public:
    Layers() = delete;
    static inline int32_t _default = 0;
    static inline int32_t _character = 0;
    static inline int32_t _characterInfo = 0;

    static void Initialize();
};
