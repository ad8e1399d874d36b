#pragma once
// The rows of an odds list, each with a "Name" and a "Percent" text: taken from a pool of
// rows made from one template, and read back in the order they stand.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace odds_rows {

using Pool = std::vector<engine::Ref<engine::SceneObject>>;

// The row's template: a name on the left and its percent on the right.
inline constexpr const char* kRowPath = "UIs/Game/Weapon/Percent_Row";
inline constexpr float kRowHeight = 50;

// The first inactive row of the pool, shown and moved last; a new one from the template
// under the parent when none is free. None without a parent or a template.
engine::SceneObject* Take(Pool& pool, const char* templatePath, engine::RectTransform* parent);

struct Row {
    std::string name, percent;
    engine::Color color;
};
// The shown rows in their sibling order.
std::vector<Row> Shown(const Pool& pool);

}  // namespace odds_rows
