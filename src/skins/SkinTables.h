#pragma once
// The server's patches of the skin table ("/get_tables" "tables"): sale state
// from "skins", draw weights from "skins_ratio". Rows the table does not have are
// skipped.
#include <cstdint>
#include <vector>

class ReplyReader;

namespace SkinTables {

struct SalePatch {
    int32_t id = 0, use = 0, sellBeginRemains = 0, sellFinishRemains = 0;
};
struct RatioPatch {
    int32_t id = 0, weightN = 0, totalWeightN = 0, weightL = 0, totalWeightL = 0;
};
struct Patches {
    std::vector<SalePatch> skins;
    std::vector<RatioPatch> ratios;
};

// Reads both lists of the "tables" object; throws the reply error.
Patches Read(const ReplyReader& tables);
// SetupTables_Skins, then SetupTables_Skins_Ratio.
void Apply(const Patches& patches);

}  // namespace SkinTables
