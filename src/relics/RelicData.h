#pragma once
// The player's relics as the account keeps them: the collection of relics ever owned.
#include <cstdint>
#include <map>

class RelicData {
public:
    void Init() {
        _dicCollection.clear();
        _slotCount = 0;
    }
    void Tick_Slow(double) {}
    void OnPassedTime(int32_t) {}
    std::map<int32_t, bool>& pDicCollection() { return _dicCollection; }

    int32_t _slotCount = 0;

private:
    std::map<int32_t, bool> _dicCollection;
};
