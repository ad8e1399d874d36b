#pragma once
// Rows of a list made from one template and never destroyed: a hidden row is taken again
// before a new one is made under the list's parent. `asLast` moves the row taken to the
// end of the list's order.
#include <vector>

#include "core/ScriptExtensions.h"
#include "engine/resources/Template.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

template <class Row>
Row* TakePooledRow(std::vector<engine::Ref<Row>>& rows, engine::SceneObject* parent, bool asLast) {
    for (auto& ref : rows)
        if (Row* row = ref.Get(); row && !row->gameObject()->activeSelf()) {
            row->gameObject()->SetActive(true);
            if (asLast) row->gameObject()->SetAsLastSibling();
            return row;
        }
    if (!parent) return nullptr;
    engine::SceneObject* made = engine::resources::Instantiate(Row::kTemplatePath, parent);
    Row* row = made ? made->GetComponent<Row>() : nullptr;
    if (!row) {
        if (made) engine::DestroyImmediate(made);
        return nullptr;
    }
    made->SetActive(true);
    rows.emplace_back(row);
    ScriptExtensions::ResetTransformUnder(made, parent);
    if (asLast) made->SetAsLastSibling();
    return row;
}
