#pragma once
// What the league's screens share: writing a label or switching a piece that may be
// missing from a layout, the button sound, short numbers, whole seconds, and the lists of
// the information panels, whose row i is the i-th of the pool (made as a copy of the
// template when the pool is short), shown and hung at its place.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/base/Num.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"

namespace league_ui {

inline void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (auto* t = ref.Get()) t->SetText(text);
}

inline void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) {
    if (auto* o = ref.Get()) o->SetActive(active);
}

inline void Sound() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
}

inline std::string Short(int64_t amount) {
    return BigIntegerUtils::ConvertToUserAssetString(amount);
}

inline int32_t WholeSeconds(double seconds) {
    return std::max(0, engine::num::TruncToInt32(std::floor(seconds)));
}

constexpr float kRowGap = 6.0f;

template <class Row>
void HideRows(std::vector<engine::Ref<Row>>& rows) {
    for (auto& ref : rows)
        if (Row* row = ref.Get()) row->gameObject()->SetActive(false);
}

template <class Row>
Row* ShowRow(std::vector<engine::Ref<Row>>& rows, engine::SceneObject* content, size_t index) {
    Row* row = index < rows.size() ? rows[index].Get() : TakePooledRow(rows, content, true);
    if (!row) return nullptr;
    engine::SceneObject* o = row->gameObject();
    o->SetActive(true);
    auto* rt = engine::RectTransform::Of(o);
    const float height = rt ? rt->sizeDelta().y : 0.0f;
    template_parts::PlaceRow(o, {0, -static_cast<float>(index) * (height + kRowGap)});
    if (auto* c = engine::RectTransform::Of(content))
        c->SetSizeDelta({c->sizeDelta().x, static_cast<float>(index + 1) * (height + kRowGap)});
    return row;
}

// The template row that a panel's layout holds under its list is row 0 of the pool.
template <class Row>
void TakeTemplateRows(engine::SceneObject* content, std::vector<engine::Ref<Row>>& rows) {
    if (!content) return;
    for (size_t i = 0; i < content->childCount(); ++i)
        if (auto* row = content->GetChild(i)->GetComponent<Row>()) rows.emplace_back(row);
}

}  // namespace league_ui
