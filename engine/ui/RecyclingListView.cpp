/*
 * Shows a long run of rows with few objects by keeping a table of row starts and binding pooled
 * items to the rows near the view. Changes to templates, sizes, spacing or count go through
 * Rebuild, which returns live rows to their pools, recomputes the table and resizes the content.
 * UpdateItems then turns the scroll position into a range of rows, releases those outside it, and
 * places and fills items for the missing ones. Objects move between rows, so callers should hold
 * on to row indexes and not to items.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void RecyclingListView::Awake() {
    RectTransform::Ensure(gameObject());
}

void RecyclingListView::OnDestroy() {
    // The listener sits on the ScrollRect that Hook recorded, which may differ from what
    // scrollRect() returns by now.
    if (ScrollRect* s = _hooked.Get()) s->onValueChanged().RemoveListener(_listener);
}

int32_t RecyclingListView::AddTemplate(Create create, float size) {
    _templates.push_back({std::move(create), size, {}});
    // A count set before the first template left the offset table without rows; this fills it in.
    Rebuild();
    return static_cast<int32_t>(_templates.size() - 1);
}

void RecyclingListView::SetTemplateSelector(Selector selector) {
    _selector = std::move(selector);
    Rebuild();
}

void RecyclingListView::SetItemSize(Sizer sizer) {
    _sizer = std::move(sizer);
    Rebuild();
}

ScrollRect* RecyclingListView::scrollRect() const {
    if (ScrollRect* s = _scroll.Get()) return s;
    return GetComponent<ScrollRect>();
}

void RecyclingListView::SetScrollRect(ScrollRect* scroll) {
    _scroll = scroll;
    Rebuild();
}

void RecyclingListView::SetVertical(bool v) {
    _vertical = v;
    Rebuild();
}
void RecyclingListView::SetSpacing(float s) {
    _spacing = s;
    Rebuild();
}
void RecyclingListView::SetPadding(float start, float end) {
    _padStart = start;
    _padEnd = end;
    Rebuild();
}
void RecyclingListView::SetMargin(int32_t rows) {
    _margin = std::max(0, rows);
    // The margin does not enter the offsets, so no rebuild is needed.
    UpdateItems();
}

void RecyclingListView::SetDataCount(int32_t count) {
    _count = std::max(0, count);
    Rebuild();
}

void RecyclingListView::Hook() {
    ScrollRect* s = scrollRect();
    if (s == _hooked.Get()) return;
    if (ScrollRect* old = _hooked.Get()) old->onValueChanged().RemoveListener(_listener);
    _hooked = s;
    if (s) {
        // The callback holds a Ref and checks it on each call, where a raw pointer could outlive
        // the list.
        Ref<RecyclingListView> self(this);
        _listener = s->onValueChanged().AddListener([self](Vec2) {
            if (RecyclingListView* list = self.Get()) list->UpdateItems();
        });
    }
}

int32_t RecyclingListView::TemplateOf(int32_t index) const {
    int32_t t = _selector ? _selector(index) : 0;
    if (t < 0 || t >= static_cast<int32_t>(_templates.size())) {
        log::Error("RecyclingListView: template " + std::to_string(t) + " for row " + std::to_string(index) +
                   " does not exist");
        // Callers make sure that at least one template exists, since the fallback is number 0.
        t = 0;
    }
    return t;
}

float RecyclingListView::OffsetOf(int32_t index) const {
    if (index < 0 || _offsets.empty()) return _padStart;
    // An index at or past the end gives the table's last entry: the end of the last row, without
    // the end padding.
    return _offsets[std::min(static_cast<size_t>(index), _offsets.size() - 1)];
}

float RecyclingListView::SizeOf(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) + 1 >= _offsets.size()) return 0;
    const size_t i = static_cast<size_t>(index);
    // The step between starts includes the spacing, except after the last row. With start padding
    // 5, spacing 10 and two rows of 100, the offsets are 5, 115, 215: row 0 is 110 - 10 and row 1
    // is 100 - 0.
    return _offsets[i + 1] - _offsets[i] - (i + 2 < _offsets.size() ? _spacing : 0);
}

void RecyclingListView::Rebuild() {
    // Every row goes back to its pool: templates or sizes may have changed.
    std::vector<int32_t> live;
    // Release erases from _live, so the indexes are copied out before the rows are released.
    for (auto& [i, l] : _live) live.push_back(i);
    for (int32_t i : live) Release(i);

    _offsets.assign(1, _padStart);
    if (!_templates.empty()) {
        _offsets.reserve(static_cast<size_t>(_count) + 1);
        for (int32_t i = 0; i < _count; ++i) {
            float size = _sizer ? _sizer(i) : 0;
            // Written as a negation so that a NaN from the sizer also falls back to the template's
            // size.
            if (!(size > 0)) size = _templates[static_cast<size_t>(TemplateOf(i))].size;
            _offsets.push_back(_offsets.back() + size + (i + 1 < _count ? _spacing : 0));
        }
    }
    const float length = _offsets.back() + _padEnd;

    Hook();
    ScrollRect* s = scrollRect();
    RectTransform* content = s ? s->content() : nullptr;
    if (content) {
        if (_vertical) {
            // The pivot sits on the start edge, so longer content grows away from it and the
            // anchored position reads directly as the scroll distance.
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot({0.5f, 1});
            content->SetSizeDelta({0, length});
        } else {
            content->SetAnchors({0, 0}, {0, 1});
            content->SetPivot({0, 0.5f});
            content->SetSizeDelta({length, 0});
        }
    }
    UpdateItems();
}

void RecyclingListView::Release(int32_t index) {
    auto it = _live.find(index);
    if (it == _live.end()) return;
    // An object that is already gone is dropped instead of pooled.
    if (SceneObject* o = it->second.object.Get()) {
        o->SetActive(false);
        _templates[static_cast<size_t>(it->second.templateIndex)].pool.push_back(it->second.object);
    }
    _live.erase(it);
}

void RecyclingListView::Place(SceneObject* item, int32_t index) {
    RectTransform* rt = RectTransform::Ensure(item);
    const float start = _offsets[static_cast<size_t>(index)];
    const float size = SizeOf(index);
    if (_vertical) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, size});
        rt->SetAnchoredPosition({0, -start});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0, 0.5f});
        rt->SetSizeDelta({size, 0});
        rt->SetAnchoredPosition({start, 0});
    }
}

void RecyclingListView::UpdateItems() {
    ScrollRect* s = scrollRect();
    RectTransform* content = s ? s->content() : nullptr;
    if (!content || _templates.empty()) return;
    RectTransform* view = s->viewport();
    const Vec2 viewSize = view ? view->size() : Vec2{};

    // How far the content has moved past the view's start edge.
    const float scrolled = _vertical ? content->anchoredPosition().y : -content->anchoredPosition().x;
    const float extent = _vertical ? viewSize.y : viewSize.x;
    // This empty range stands when the count is 0: the live rows are released and none are made.
    int32_t first = 0, last = -1;
    if (_count > 0) {
        // Row i covers [offsets[i], offsets[i] + size); find the rows meeting [scrolled, scrolled + extent].
        auto begin = _offsets.begin(), end = _offsets.begin() + _count;
        // The searches cover row starts and leave out the end entry. With ten rows of 100, a view
        // of 250 and 150 scrolled, the first start past 150 is row 2, so first is 1; the first
        // start at or past 400 is row 4, so last is 3. A margin of 1 widens this to 0 to 4.
        first = static_cast<int32_t>(std::upper_bound(begin, end, scrolled) - begin) - 1;
        last = static_cast<int32_t>(std::lower_bound(begin, end, scrolled + extent) - begin) - 1;
        // Overscroll before the first row makes the search give -1, which the clamp turns into row
        // 0.
        first = std::clamp(first - _margin, 0, _count - 1);
        last = std::clamp(last + _margin, 0, _count - 1);
    }

    // Rows are released before new ones are made, so an item scrolling out can serve a row
    // scrolling in within the same call. A row whose object was destroyed is dropped too, and made
    // again below if it is in range.
    std::vector<int32_t> gone;
    for (auto& [i, l] : _live)
        if (i < first || i > last || !l.object) gone.push_back(i);
    for (int32_t i : gone) Release(i);

    SceneObject* parent = content->gameObject();
    for (int32_t i = first; i <= last; ++i) {
        if (_live.contains(i)) continue;
        const int32_t t = TemplateOf(i);
        auto& pool = _templates[static_cast<size_t>(t)].pool;
        SceneObject* item = nullptr;
        // Pooled objects may have been destroyed meanwhile, so dead entries are discarded until a
        // live one turns up.
        while (!pool.empty() && !item) {
            item = pool.back().Get();
            pool.pop_back();
        }
        if (!item) {
            item = _templates[static_cast<size_t>(t)].create
                       ? _templates[static_cast<size_t>(t)].create(parent)
                       : nullptr;
            if (!item) {
                log::Error("RecyclingListView: template " + std::to_string(t) + " made no item");
                // The row gets no entry in _live, so the next call tries it again.
                continue;
            }
            if (item->parent() != parent) item->SetParent(parent, false);
            ++_created;
        }
        // Recorded before the fill, so ItemAt already finds the row from inside the callback.
        _live[i] = {t, Ref<SceneObject>(item)};
        item->SetActive(true);
        Place(item, i);
        if (_fill) _fill(item, i);
    }
}

void RecyclingListView::RefreshItems() {
    // Sizes are not asked again here. The fill runs while the map is being walked, so it must not
    // call a setter that rebuilds the list.
    for (auto& [i, l] : _live)
        if (SceneObject* o = l.object.Get(); o && _fill) _fill(o, i);
}

void RecyclingListView::ScrollToIndex(int32_t index) {
    ScrollRect* s = scrollRect();
    RectTransform* content = s ? s->content() : nullptr;
    if (!content || _count == 0) return;
    index = std::clamp(index, 0, _count - 1);
    RectTransform* view = s->viewport();
    const Vec2 viewSize = view ? view->size() : Vec2{};
    const float length = _offsets.back() + _padEnd;
    const float extent = _vertical ? viewSize.y : viewSize.x;
    // Scrolling ends where the content's end meets the view's: with length 1000 and a view of 250,
    // a row starting at 900 stops at 750. Content shorter than the view stays at 0.
    const float target =
        std::clamp(_offsets[static_cast<size_t>(index)], 0.0f, std::max(0.0f, length - extent));
    Vec2 ap = content->anchoredPosition();
    if (_vertical)
        ap.y = target;
    else
        ap.x = -target;
    s->StopMovement();
    content->SetAnchoredPosition(ap);
    // Done at once so that ItemAt can find the target row right after the jump.
    UpdateItems();
}

SceneObject* RecyclingListView::ItemAt(int32_t index) const {
    auto it = _live.find(index);
    return it == _live.end() ? nullptr : it->second.object.Get();
}

std::vector<int32_t> RecyclingListView::VisibleIndexes() const {
    std::vector<int32_t> out;
    for (const auto& [i, l] : _live)
        if (l.object) out.push_back(i);
    return out;
}

void RecyclingListView::LateUpdate() {
    // Catches what raises no scroll event, such as a destroyed item. Live rows in range are
    // skipped, so they are not filled again each frame.
    UpdateItems();
}

}  // namespace engine
