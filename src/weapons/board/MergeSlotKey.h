#pragma once
// What a search over the whole merge board reads of each slot, kept side by side for the
// board's slots so that a board of thousands reads a few pages, not one scattered object each.
#include <cstdint>
#include <deque>

class UICom_Main_Merge_Slot;

struct MergeSlotKey {
    UICom_Main_Merge_Slot* slot = nullptr;  // none once the slot is destroyed
    int32_t normalIndex = -1;
    bool lock = false;
};
using MergeSlotKeys = std::deque<MergeSlotKey>;
