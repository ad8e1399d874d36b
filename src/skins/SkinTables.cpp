/*
 * Carries sale state and draw weights from a reply into the skin table in two steps: Read parses
 * both lists into plain structs, and Apply writes them into the rows. Since Read never touches the
 * table, an error thrown while parsing leaves every row unchanged.
 */
#include "skins/SkinTables.h"

#include "net/ReplyReader.h"
#include "tables/_137_Skins.h"

namespace SkinTables {

Patches Read(const ReplyReader& tables) {
    Patches p;
    p.skins = tables.Items("skins", [](const ReplyReader& r) {
        return SalePatch{r.Get<int32_t>("id"), r.Get<int32_t>("is_use"), r.Get<int32_t>("sell_begin_remains"),
                         r.Get<int32_t>("sell_finish_remains")};
    });
    p.ratios = tables.Items("skins_ratio", [](const ReplyReader& r) {
        return RatioPatch{r.Get<int32_t>("id"), r.Get<int32_t>("weight_N"), r.Get<int32_t>("total_weight_N"),
                          r.Get<int32_t>("weight_L"), r.Get<int32_t>("total_weight_L")};
    });
    return p;
}

void Apply(const Patches& patches) {
    for (const auto& s : patches.skins) {
        auto* row = _137_Skins::GetItem(s.id);
        if (!row) continue;
        row->_use = s.use;
        row->_sell_begin_remains = s.sellBeginRemains;
        row->_sell_finish_remains = s.sellFinishRemains;
    }
    // The two loops write separate fields, so a row named in only one list keeps its other values.
    for (const auto& w : patches.ratios) {
        auto* row = _137_Skins::GetItem(w.id);
        if (!row) continue;
        row->_weight_N = w.weightN;
        row->_total_weight_N = w.totalWeightN;
        row->_weight_L = w.weightL;
        row->_total_weight_L = w.totalWeightL;
    }
}

}  // namespace SkinTables
