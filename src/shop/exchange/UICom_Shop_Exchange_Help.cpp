/*
 * Fills the help pages with chances read from the tables when each page is made. Chance takes a
 * box row's list by index and Global takes one global value by key, both giving 0 when the entry
 * is missing; Put then finds the label, keeps it in the page's field and writes the number as
 * percent text.
 */
#include "shop/exchange/UICom_Shop_Exchange_Help.h"

#include "engine/base/Format.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_130_Randombox.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace exchange_help {

// Dividing by 10.0 keeps one decimal: 125 per mille shows as 12.5% and 50 as 5%, since the format
// drops a zero decimal. A failed format gives an empty string.
std::string PercentText(int64_t perMille) {
    auto text = engine::text::Format(kPercentFormat, static_cast<double>(perMille) / 10.0);
    return text ? *text : std::string();
}

}  // namespace exchange_help

namespace {

engine::Text* Find(engine::Component* c, const char* path) {
    return tp::FindComponent<engine::Text>(c->gameObject(), path);
}

// The field is set even when the label is not found; only the text is then skipped.
void Put(engine::Ref<engine::Text>& field, engine::Component* c, const char* path, int64_t perMille) {
    field = Find(c, path);
    if (auto* text = field.Get()) text->SetText(exchange_help::PercentText(perMille));
}

// The chance at that index of a box row's list; 0 when the row or the index is missing.
int64_t Chance(int32_t rowKey, size_t index) {
    const auto* row = _130_Randombox::GetItem(rowKey, false);
    return row && index < row->_chance.size() ? row->_chance[index] : 0;
}

int64_t Global(int32_t key) {
    const auto* row = _101_global_value::GetItem(key, false);
    return row ? row->_value1 : 0;
}

}  // namespace

void UICom_Shop_Exchange_Help_CrystalSword::Awake() {
    // The index must follow the order of the row's chance list: 0 is the normal sword and 1 the
    // shining one.
    Put(_textNormal, this, "Normal/Percent", Chance(kRowKey, 0));
    Put(_textShine, this, "Shine/Percent", Chance(kRowKey, 1));
}

void UICom_Shop_Exchange_Help_Relic::Awake() {
    Put(_text_Magic_Rare, this, "Magic_Rare/Percent", Global(kMagicRare));
    Put(_text_Rare_Unique, this, "Rare_Unique/Percent", Global(kRareUnique));
    Put(_text_Unique_Legend, this, "Unique_Legend/Percent", Global(kUniqueLegend));
}

void UICom_Shop_Exchange_Help_Relic_Piece::Awake() {
    _textDesc = Find(this, "Desc");
    if (auto* desc = _textDesc.Get())
        desc->SetText(TableManager::GetString(kTextDesc_1, Global(kPiecesPerRelic)) + "\n" +
                      TableManager::GetString(kTextDesc_2));
    Put(_textPercent_Rare, this, "Rare/Percent", Chance(kRowKey, 0));
    Put(_textPercent_Unique, this, "Unique/Percent", Chance(kRowKey, 1));
    Put(_textPercent_Legend, this, "Legend/Percent", Chance(kRowKey, 2));
    Put(_textPercent_Set, this, "Set/Percent", Chance(kRowKey, 3));
    Put(_textPercent_Set_Honor, this, "Set_Honor/Percent", Chance(kRowKey, 4));
}
