#pragma once
// A long list inside a ScrollRect that keeps objects only for the rows in view
// (plus a margin) and reuses them as the list scrolls.
//
//   auto* list = scrollObject->AddComponent<RecyclingListView>();
//   int row = list->AddTemplate([](SceneObject* parent) { return MakeRow(parent); }, 120);
//   list->SetFillItem([&](SceneObject* item, int32_t index) { Bind(item, data[index]); });
//   list->SetDataCount(data.size());
//
// The list owns the content's size and the rows' placement: give the content no
// layout group or fitter of its own.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

class RectTransform;
class ScrollRect;

class RecyclingListView : public Component {
public:
    // Makes one item under `parent` (the content).
    using Create = std::function<SceneObject*(SceneObject* parent)>;
    using Fill = std::function<void(SceneObject* item, int32_t index)>;
    using Selector = std::function<int32_t(int32_t index)>;
    // A row's extent along the scroll axis; 0 or less keeps its template's.
    using Sizer = std::function<float(int32_t index)>;

    // An item template with its extent along the scroll axis; returns its number.
    int32_t AddTemplate(Create create, float size);
    // Which template shows a row (template 0 when not set).
    void SetTemplateSelector(Selector selector);
    void SetFillItem(Fill fill) { _fill = std::move(fill); }
    // Rows of their own extent (text that wraps); asked again at every count change
    // and by RefitSizes.
    void SetItemSize(Sizer sizer);
    // Asks every row's extent again and lays the rows out (the data changed their sizes).
    void RefitSizes() { Rebuild(); }

    // The ScrollRect on this object unless set.
    ScrollRect* scrollRect() const;
    void SetScrollRect(ScrollRect* scroll);

    // Vertical lists run top to bottom, horizontal ones left to right.
    bool vertical() const { return _vertical; }
    void SetVertical(bool v);
    float spacing() const { return _spacing; }
    void SetSpacing(float s);
    // Space before the first and after the last row.
    void SetPadding(float start, float end);
    // Rows kept beyond each edge of the view.
    int32_t margin() const { return _margin; }
    void SetMargin(int32_t rows);

    int32_t dataCount() const { return _count; }
    // Resizes the content and fills the rows in view again.
    void SetDataCount(int32_t count);
    // Fills the rows in view again (data changed, count did not).
    void RefreshItems();
    // Scrolls so that the row starts at the top (left) edge of the view, as far as the content allows.
    void ScrollToIndex(int32_t index);

    // The object showing a row, or none when the row is not in view.
    SceneObject* ItemAt(int32_t index) const;
    // Rows that have an object, ascending.
    std::vector<int32_t> VisibleIndexes() const;
    // Objects made so far (reuse keeps this small).
    size_t createdCount() const { return _created; }
    // Start of a row along the scroll axis, from the content's start.
    float OffsetOf(int32_t index) const;
    // Extent of a row along the scroll axis.
    float SizeOf(int32_t index) const;

    // Lays out the rows for the current scroll position (the list does this every frame).
    void UpdateItems();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Template {
        Create create;
        float size;
        std::vector<Ref<SceneObject>> pool;
    };
    struct Live {
        int32_t templateIndex;
        Ref<SceneObject> object;
    };
    void Rebuild();
    void Place(SceneObject* item, int32_t index);
    int32_t TemplateOf(int32_t index) const;
    void Release(int32_t index);
    void Hook();

    std::vector<Template> _templates;
    Selector _selector;
    Sizer _sizer;
    Fill _fill;
    Ref<ScrollRect> _scroll;
    int32_t _listener = 0;
    Ref<ScrollRect> _hooked;
    bool _vertical = true;
    float _spacing = 0;
    float _padStart = 0, _padEnd = 0;
    int32_t _margin = 1;
    int32_t _count = 0;
    std::vector<float> _offsets;  // start of each row; one more entry for the end
    std::map<int32_t, Live> _live;
    size_t _created = 0;
};

}  // namespace engine
