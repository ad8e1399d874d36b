#pragma once

class RelicInfo {
public:
    virtual ~RelicInfo() = default;
};
