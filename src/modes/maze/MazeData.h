#pragma once

class MazeData {
public:
    // One maze with its progress.
    class ItemInfo {
    public:
        virtual ~ItemInfo() = default;
    };
};
