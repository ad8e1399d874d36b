#pragma once

// The five ticks that the scene root drives and owners forward.
class IGameTick {
public:
    virtual ~IGameTick() = default;
    virtual void Tick() = 0;
    virtual void Tick_Slow() = 0;
    virtual void Tick_Sec1() = 0;
    virtual void Tick_Min1() = 0;
    virtual void LateTick() = 0;
};
