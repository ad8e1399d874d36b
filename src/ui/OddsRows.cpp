/*
 * Builds list rows from a registered template, hands them out from a caller-owned pool and reads
 * the visible ones back. A row's active flag marks it as in use, so a caller frees a row by
 * deactivating it. Take puts rows last among their siblings, and Shown sorts by that same sibling
 * index, which makes the order of taking the order of reading.
 */
#include "ui/OddsRows.h"

#include <algorithm>
#include <utility>

#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TemplateParts.h"

namespace odds_rows {

namespace {

void RowTemplate(engine::SceneObject& row) {
    namespace tp = template_parts;
    engine::RectTransform::Ensure(&row)->SetSizeDelta({600, kRowHeight});
    // With centred pivots the name covers x -290 to 110 and the percent 110 to 290, so they meet
    // without overlapping inside the 600 wide row.
    tp::Label(&row, "Name", {400, kRowHeight}, {-90, 0}, 24, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    tp::Label(&row, "Percent", {180, kRowHeight}, {200, 0}, 24, engine::TextAnchor::MiddleRight)
        ->SetRaycastTarget(false);
}

const bool kRegistered = engine::resources::RegisterTemplate(kRowPath, RowTemplate);

}  // namespace

engine::SceneObject* Take(Pool& pool, const char* templatePath, engine::RectTransform* parent) {
    (void)kRegistered;
    engine::SceneObject* row = nullptr;
    // References whose object is gone give null and are skipped, staying in the pool.
    for (auto& ref : pool)
        if (engine::SceneObject* r = ref.Get(); r && !r->activeSelf()) {
            row = r;
            break;
        }
    if (!row) {
        if (!parent) return nullptr;
        row = engine::resources::Instantiate(templatePath, parent->gameObject());
        if (!row) return nullptr;
        pool.emplace_back(row);
    }
    row->SetActive(true);
    row->SetAsLastSibling();
    return row;
}

std::vector<Row> Shown(const Pool& pool) {
    // Pool order is creation order: if A of A, B, C is hidden and taken again, the siblings stand
    // B, C, A.
    std::vector<std::pair<size_t, Row>> rows;
    for (const auto& ref : pool) {
        engine::SceneObject* r = ref.Get();
        if (!r || !r->activeSelf()) continue;
        const auto* name = template_parts::FindComponent<engine::Text>(r, "Name");
        const auto* percent = template_parts::FindComponent<engine::Text>(r, "Percent");
        rows.push_back({r->GetSiblingIndex(),
                        {name ? name->text() : "", percent ? percent->text() : "",
                         name ? name->color() : engine::Color::white()}});
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Row> out;
    for (auto& [at, row] : rows) out.push_back(std::move(row));
    return out;
}

}  // namespace odds_rows
