#pragma once
// The player's relics as the account keeps them: the collection of relics ever owned.
#include <cstdint>
#include <map>
#include <vector>

class ReplyReader;

class RelicData {
public:
    void Init() {
        _dicCollection.clear();
        _slotCount = 0;
    }
    void Tick_Slow(double) {}
    void OnPassedTime(int32_t) {}
    std::map<int32_t, bool>& pDicCollection() { return _dicCollection; }

    // The player download's "collection_relic": the "data_key" of every relic ever owned.
    using Record = std::vector<int32_t>;
    static Record Read(const ReplyReader& reply);
    // Rebuilds the collection; a repeated key counts once.
    void Apply(const Record& keys) {
        _dicCollection.clear();
        for (int32_t key : keys) _dicCollection.emplace(key, true);
    }

    int32_t _slotCount = 0;

private:
    std::map<int32_t, bool> _dicCollection;
};
