#include "engine/scene/SceneObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

// The runtime's access to the private parts of objects and components.
struct SceneAccess {
    static void Refresh(Component* c);
    static void RefreshObject(SceneObject* o);
    // `parentActive`: whether its parent is active in the hierarchy, as the caller that walks
    // the parent's children already knows without reading the child's parent.
    static void RefreshObject(SceneObject* o, bool parentActive);
    static void DestroyNow(SceneObject* o);
    static void DestroyNow(Component* c);
    static void RunNestedDestroys();
    static void MarkTree(SceneObject* o);
    static void NotifyParentChanged(SceneObject* o);
    static void NotifyChildrenChanged(SceneObject* parent);
    static void Call(Component* c, const char* hook, void (Component::*fn)());
    template <bool late>
    static void CallFrameHook(Component* c);
    static void HookFailed(const Component* c, const char* hook, const std::exception* e);
    static bool IsDestroyed(const SceneObject* o) { return o->_destroyed; }
    static bool IsDestroyed(const Component* c) { return c->_destroyed; }
    // Marking a tree marks its components too, so the frame passes read only these.
    static bool Skipped(const Component* c) { return c->_destroyMarked; }
    static bool Idle(const Component* c) { return c->_updateIdle; }
    static detail::ChildList& Siblings(SceneObject* o);
    static std::unique_ptr<SceneObject> Detach(SceneObject* o);
    static void CollectTree(SceneObject* o, std::vector<SceneObject*>& out);
    static SceneObject*& Constructing();
    static void AddToUpdates(Component* c);
    static void RemoveFromUpdates(Component* c);
    // A base hook ran: the component leaves that pass.
    static void DropHook(Component* c, bool late);
    static void DeferDestroy(Object* target, bool destroyed, float delay);
    static void RunStarts();
    static void RunUpdates(bool late);
    template <bool late>
    static void RunPass();
    static constexpr int32_t Component::*kUpdateIndex = &Component::_updateIndex;
    static constexpr int32_t Component::*kLateIndex = &Component::_lateIndex;
};

namespace {

struct PendingDestroy {
    Ref<Object> target;
    double due;
};

// The components of one frame pass, in the order they joined; a component that leaves
// leaves a hole. An idle one keeps its place with a mark in its entry, so the pass steps over
// it without reading the component, and one that wakes is called there again at once.
// Closing the holes rewrites the place of every component after the first one, so it waits
// until they are a fair share of the list: until then a pass steps over them, and a frame
// costs what changed, not the list.
struct PassList {
    PassList(int32_t Component::*place, bool marks) : index(place), marksIdle(marks) {}
    int32_t Component::*index;
    // Whether idle components are passed over (the Update list; LateUpdate calls them all).
    bool marksIdle;
    // A component's address with kIdle set while it is idle; 0 for a hole. Components are
    // aligned to a line, so the low bits are free.
    std::vector<uintptr_t> items;
    size_t holes = 0;             // zero entries in `items`
    size_t firstHole = SIZE_MAX;  // the entries before it did not move since the last compaction

    static constexpr uintptr_t kIdle = 1;
    static_assert(alignof(Component) > kIdle);
    static Component* Of(uintptr_t entry) { return reinterpret_cast<Component*>(entry & ~kIdle); }

    void Add(Component* c) {
        if (c->*index != -1) return;
        c->*index = static_cast<int32_t>(items.size());
        items.push_back(reinterpret_cast<uintptr_t>(c) | (marksIdle && SceneAccess::Idle(c) ? kIdle : 0));
    }
    void Remove(Component* c) {
        const int32_t at = c->*index;
        if (at == -1) return;
        items[static_cast<size_t>(at)] = 0;
        ++holes;
        firstHole = std::min(firstHole, static_cast<size_t>(at));
        c->*index = -1;
    }
    // The component's idleness changed: its entry follows.
    void MarkIdle(const Component* c, bool idle) {
        const int32_t at = c->*index;
        if (!marksIdle || at < 0) return;
        uintptr_t& entry = items[static_cast<size_t>(at)];
        entry = idle ? entry | kIdle : entry & ~kIdle;
    }
    // Compacts once the holes reach a quarter of the list: a hole costs a pass a word, a
    // compaction a line of every component behind the first hole.
    void Compact() {
        if (holes > 0 && holes * 4 >= items.size()) Merge();
    }
    // Drops the holes; the entries before the first one stay where they are.
    void Merge() {
        size_t out = std::min(firstHole, items.size());
        for (size_t i = out; i < items.size(); ++i) {
            const uintptr_t entry = items[i];
            if (!entry) continue;
            Of(entry)->*index = static_cast<int32_t>(out);
            items[out++] = entry;
        }
        items.resize(out);
        holes = 0;
        firstHole = SIZE_MAX;
    }
    void Clear() {
        items.clear();
        holes = 0;
        firstHole = SIZE_MAX;
    }
};

struct ObjectWatch;

struct SceneState {
    detail::ChildList roots;
    PassList updates{SceneAccess::kUpdateIndex, true};
    PassList lateUpdates{SceneAccess::kLateIndex, false};
    std::vector<Component*> starts;
    std::vector<PendingDestroy> destroys;
    std::string activeScene;
    std::map<std::string, scene::SceneBuilder, std::less<>> builders;
    std::vector<std::pair<int32_t, scene::LoadListener>> listeners;
    int32_t nextListener = 1;
    std::optional<std::string> pendingLoad;
    uint64_t version = 0;
    uint64_t updatePasses = 0;
    size_t objects = 0;
    SceneObject* constructing = nullptr;
    int32_t destroyDepth = 0;
    std::vector<Ref<SceneObject>> nestedDestroys;
    ObjectWatch* watches = nullptr;  // innermost first
};
SceneState& St() {
    // Never freed, so nothing is torn down under the hooks of objects alive at exit.
    static SceneState& state = *new SceneState;
    return state;
}

// Tells whether an object outlived the hooks that ran while it was walked, as a Ref
// would, without one: a walk visits every object of a tree, and a Ref would hold a watch
// slot for each of them for the rest of its life. Only for the length of a call; the
// destructor of the object clears its watches.
struct ObjectWatch {
    explicit ObjectWatch(SceneObject* o) : object(o), outer(St().watches) { St().watches = this; }
    ~ObjectWatch() { St().watches = outer; }
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;
    explicit operator bool() const { return object != nullptr; }
    SceneObject* Get() const { return object; }
    static void Gone(const SceneObject* o) {
        for (ObjectWatch* w = St().watches; w; w = w->outer)
            if (w->object == o) w->object = nullptr;
    }

    SceneObject* object;
    ObjectWatch* outer;
};

std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- runtime access

void SceneAccess::AddToUpdates(Component* c) {
    auto& s = St();
    if (!c->_noUpdate) s.updates.Add(c);
    if (!c->_noLateUpdate) s.lateUpdates.Add(c);
}
void SceneAccess::RemoveFromUpdates(Component* c) {
    auto& s = St();
    s.updates.Remove(c);
    s.lateUpdates.Remove(c);
    if (c->_startIndex >= 0) {
        s.starts[static_cast<size_t>(c->_startIndex)] = nullptr;
        c->_startIndex = -1;
    }
}
void SceneAccess::DropHook(Component* c, bool late) {
    auto& s = St();
    if (late) {
        c->_noLateUpdate = true;
        s.lateUpdates.Remove(c);
    } else {
        c->_noUpdate = true;
        s.updates.Remove(c);
    }
}

SceneObject*& SceneAccess::Constructing() {
    return St().constructing;
}

void SceneAccess::HookFailed(const Component* c, const char* hook, const std::exception* e) {
    if (e)
        log::Exception(std::string(hook) + " of " + TypeName(*c) + " on '" +
                       (c->_object ? c->_object->path() : std::string()) + "': " + e->what());
    else
        log::Exception(std::string(hook) + " of " + TypeName(*c) + ": unknown exception");
}

void SceneAccess::Call(Component* c, const char* hook, void (Component::*fn)()) {
    try {
        (c->*fn)();
    } catch (const std::exception& e) {
        HookFailed(c, hook, &e);
    } catch (...) {
        HookFailed(c, hook, nullptr);
    }
}

template <bool late>
void SceneAccess::CallFrameHook(Component* c) {
    // Called straight, not through a member pointer: the pass makes thousands a frame.
    try {
        if constexpr (late)
            c->LateUpdate();
        else
            c->Update();
    } catch (const std::exception& e) {
        HookFailed(c, late ? "LateUpdate" : "Update", &e);
    } catch (...) {
        HookFailed(c, late ? "LateUpdate" : "Update", nullptr);
    }
}

void SceneAccess::Refresh(Component* c) {
    SceneObject* o = c->_object;
    const bool want =
        c->_awoken && c->_enabled && !c->_destroyed && o && o->_activeInHierarchy && !o->_destroyed;
    if (want == c->_live) return;
    c->_live = want;
    if (want) {
        if (!c->_started) {
            if (c->_startIndex < 0) {
                c->_startIndex = static_cast<int32_t>(St().starts.size());
                St().starts.push_back(c);
            }
        } else {
            AddToUpdates(c);
        }
        Call(c, "OnEnable", &Component::OnEnable);
    } else {
        RemoveFromUpdates(c);
        routine::StopByOwner(c);
        Call(c, "OnDisable", &Component::OnDisable);
    }
}

void SceneAccess::RefreshObject(SceneObject* o) {
    RefreshObject(o, !o->_parent || o->_parent->_activeInHierarchy);
}

void SceneAccess::RefreshObject(SceneObject* o, bool parentActive) {
    const bool want = o->_activeSelf && !o->_destroyed && parentActive;
    if (want == o->_activeInHierarchy) return;
    o->_activeInHierarchy = want;
    ++St().version;
    if (!want) routine::StopByOwner(o);
    // Hooks may change the tree or destroy it; each step re-reads it, and Refresh
    // is idempotent.
    const ObjectWatch self(o);
    // The walk's lines lie far apart: ask for them all at once rather than one after another.
    for (const auto& c : o->_components) __builtin_prefetch(c.get());
    if (!o->_children.none())
        for (const auto& child : o->_children.Items()) __builtin_prefetch(child.get());
    for (size_t i = 0; self && i < o->_components.size(); ++i) Refresh(o->_components[i].get());
    if (!self || o->_children.none()) return;
    // Read afresh each step: a hook may take children out, or switch this object again.
    for (size_t i = 0; self && i < o->_children.size(); ++i)
        RefreshObject(o->_children.Items()[i].get(), o->_activeInHierarchy);
}

detail::ChildList& SceneAccess::Siblings(SceneObject* o) {
    return o->_parent ? o->_parent->_children : St().roots;
}

std::unique_ptr<SceneObject> SceneAccess::Detach(SceneObject* o) {
    std::unique_ptr<SceneObject> owned = Siblings(o).Take(o);
    if (owned) ++St().version;
    return owned;
}

void SceneAccess::CollectTree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (auto& child : o->_children.Items()) CollectTree(child.get(), out);
}

void SceneAccess::MarkTree(SceneObject* o) {
    o->_destroyMarked = true;
    for (auto& c : o->_components) c->_destroyMarked = true;
    for (auto& child : o->_children.Items()) MarkTree(child.get());
}

void SceneAccess::NotifyParentChanged(SceneObject* o) {
    const ObjectWatch self(o);
    for (size_t i = 0; self && i < o->_components.size(); ++i)
        Call(o->_components[i].get(), "OnTransformParentChanged", &Component::OnTransformParentChanged);
    for (size_t i = 0; self && i < o->_children.size(); ++i)
        NotifyParentChanged(o->_children.Items()[i].get());
}

void SceneAccess::NotifyChildrenChanged(SceneObject* parent) {
    if (!parent || parent->_destroyed) return;
    const ObjectWatch self(parent);
    for (size_t i = 0; self && i < parent->_components.size(); ++i)
        Call(parent->_components[i].get(), "OnTransformChildrenChanged",
             &Component::OnTransformChildrenChanged);
}

void SceneAccess::DestroyNow(SceneObject* o) {
    if (!o || o->_destroyed) return;
    auto& s = St();
    if (s.destroyDepth > 0) {
        // Hooks of a tree being destroyed must not free objects under it; later
        // destroys asked for by those hooks run when it is gone.
        s.nestedDestroys.emplace_back(o);
        return;
    }
    ++s.destroyDepth;
    std::vector<SceneObject*> tree;
    CollectTree(o, tree);
    MarkTree(o);
    for (SceneObject* x : tree) x->_destroyed = true;
    // OnDisable for the whole tree first, then OnDestroy, parents before children.
    RefreshObject(o);
    for (SceneObject* x : tree) {
        for (size_t i = 0; i < x->_components.size(); ++i) {
            Component* c = x->_components[i].get();
            Refresh(c);
            if (c->_destroyed) continue;
            c->_destroyed = true;
            ++x->_componentsVersion;
            Call(c, "OnDestroy", &Component::OnDestroy);
        }
    }
    SceneObject* parent = o->_parent;
    std::unique_ptr<SceneObject> owned = Detach(o);
    owned.reset();
    --s.destroyDepth;
    NotifyChildrenChanged(parent);
    RunNestedDestroys();
}

void SceneAccess::RunNestedDestroys() {
    auto& s = St();
    while (s.destroyDepth == 0 && !s.nestedDestroys.empty()) {
        const Ref<SceneObject> next = s.nestedDestroys.front();
        s.nestedDestroys.erase(s.nestedDestroys.begin());
        if (next) DestroyNow(next.Get());
    }
}

void SceneAccess::DestroyNow(Component* c) {
    if (!c || c->_destroyed) return;
    auto& s = St();
    c->_destroyed = true;
    if (c->_object) ++c->_object->_componentsVersion;
    // Its hooks may destroy its own object: that waits until they are done.
    ++s.destroyDepth;
    Refresh(c);
    Call(c, "OnDestroy", &Component::OnDestroy);
    --s.destroyDepth;
    const Ref<SceneObject> owner(c->_object);
    RunNestedDestroys();  // may free the object, and this component with it
    SceneObject* o = owner.Get();
    // A dying object frees its components itself, after every OnDestroy ran.
    if (!o || o->_destroyed) return;
    for (auto& slot : o->_slots)
        if (slot == c) slot = nullptr;
    auto& list = o->_components;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(static_cast<size_t>(it - list.begin()));
}

// ---------------------------------------------------------------- construction

namespace scene::detail {
ConstructionScope::ConstructionScope(SceneObject* owner) : previous(SceneAccess::Constructing()) {
    SceneAccess::Constructing() = owner;
}
ConstructionScope::~ConstructionScope() {
    SceneAccess::Constructing() = previous;
}
}  // namespace scene::detail

Component::Component() : _object(SceneAccess::Constructing()) {}

Component::~Component() {
    // Normally gone from the lists already; this covers a free without DestroyNow.
    if (_updateIndex != -1 || _lateIndex >= 0 || _startIndex >= 0) SceneAccess::RemoveFromUpdates(this);
}

void Component::Update() {
    SceneAccess::DropHook(this, false);
}
void Component::LateUpdate() {
    SceneAccess::DropHook(this, true);
}

void Component::ChangeUpdateIdle(bool idle) {
    _updateIdle = idle;
    St().updates.MarkIdle(this, idle);
}

bool Component::CanRunRoutines() const {
    return _live || (_inAwake && _enabled && _object && _object->activeInHierarchy() && !_destroyed);
}

const std::string& Component::name() const {
    static const std::string none;
    return _object ? _object->name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneAccess::Refresh(this);
}

RoutineHandle Component::StartRoutine(Routine routine, RoutineOptions options) {
    return engine::StartRoutine(this, std::move(routine), std::move(options));
}
bool Component::StopRoutine(RoutineHandle handle) {
    return routine::Stop(handle);
}
size_t Component::StopRoutine(std::string_view name) {
    return routine::StopByName(this, name);
}
void Component::StopAllRoutines() {
    routine::StopByOwner(this);
}

namespace detail {

void ChildList::Push(std::unique_ptr<SceneObject> child) {
    if (!child) return;
    child->_siblingAt = static_cast<uint32_t>(_items.size());
    _items.push_back(std::move(child));
}

size_t ChildList::Find(const SceneObject* child) const {
    if (!child) return _items.size();
    if (child->_siblingAt < _items.size() && _items[child->_siblingAt].get() == child)
        return child->_siblingAt;
    // A stale hint: look from the back, where pools keep their newest objects.
    for (size_t i = _items.size(); i-- > 0;)
        if (_items[i].get() == child) return i;
    return _items.size();
}

bool ChildList::IsLast(const SceneObject* child) const {
    // The list never ends in a hole: taking the last child drops the holes before it.
    return child && !_items.empty() && _items.back().get() == child;
}

std::unique_ptr<SceneObject> ChildList::Take(const SceneObject* child) {
    const size_t at = Find(child);
    if (at >= _items.size()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(_items[at]);
    if (at + 1 == _items.size()) {
        _items.pop_back();
        while (_holes > 0 && !_items.back()) {
            _items.pop_back();
            --_holes;
        }
    } else {
        ++_holes;
        // Holes never outnumber the children for long, so a list that is never read stays small.
        if (_holes > 16 && _holes * 2 > _items.size()) Compact();
    }
    return owned;
}

size_t ChildList::IndexOf(const SceneObject* child) const {
    const Items_t& items = Items();
    if (child && child->_siblingAt < items.size() && items[child->_siblingAt].get() == child)
        return child->_siblingAt;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == child) return i;
    return items.size();
}

void ChildList::Move(size_t from, size_t to) {
    Compact();
    if (from >= _items.size() || to >= _items.size() || from == to) return;
    std::unique_ptr<SceneObject> owned = std::move(_items[from]);
    _items.erase(from);
    _items.insert(to, std::move(owned));
    Renumber(std::min(from, to), std::max(from, to) + 1);
}

ChildList::Items_t ChildList::Release() {
    Compact();
    return std::move(_items);
}

void ChildList::clear() {
    _items.clear();
    _holes = 0;
}

void ChildList::Compact() const {
    if (_holes == 0) return;
    _items.erase_if([](const auto& p) { return !p; });
    _holes = 0;
    Renumber(0, _items.size());
}

void ChildList::Renumber(size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) _items[i]->_siblingAt = static_cast<uint32_t>(i);
}

}  // namespace detail

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
    ObjectWatch::Gone(this);
    // Children and components go without hooks here; DestroyNow ran those. They
    // leave the object first, so a destructor that looks around finds none of them,
    // and go last-added first, as later ones build on earlier ones.
    auto children = _children.Release();
    while (!children.empty()) children.pop_back();
    _slots.fill(nullptr);
    auto components = std::move(_components);
    while (!components.empty()) components.pop_back();
    --St().objects;
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    runtime::EnsureRegistered();
    auto& s = St();
    std::unique_ptr<SceneObject> made(new SceneObject(std::move(name)));
    SceneObject* raw = made.get();
    ++s.objects;
    ++s.version;
    if (parent) {
        raw->_parent = parent;
        raw->_activeInHierarchy = parent->_activeInHierarchy && !parent->_destroyed;
        parent->_children.Push(std::move(made));
        SceneAccess::NotifyChildrenChanged(parent);
    } else {
        s.roots.Push(std::move(made));
    }
    return raw;
}

bool SceneObject::CanAttach() const {
    if (_destroyed) {
        log::Error("AddComponent on '" + _name + "': the object is destroyed");
        return false;
    }
    return true;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    c->_destroyMarked = _destroyMarked;
    _components.push_back(std::move(component));
    ++_componentsVersion;
    const Ref<Component> alive(c);
    c->_inAwake = true;
    SceneAccess::Call(c, "Awake", &Component::Awake);
    if (!alive) return nullptr;
    c->_inAwake = false;
    c->_awoken = true;
    SceneAccess::Refresh(c);
    // Routines started in Awake follow the state the component ended up in.
    if (alive && !c->_live) routine::StopByOwner(c);
    return alive.Get();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    SceneAccess::RefreshObject(this);
}

void SceneObject::DontDestroyOnLoad() {
    root()->_survivesLoad = true;
}
bool SceneObject::survivesLoad() const {
    return const_cast<SceneObject*>(this)->root()->_survivesLoad;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

bool SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == _parent) return true;
    if (_destroyed) return false;
    if (parent && parent->IsChildOf(this)) {
        log::Error("SetParent: '" + parent->_name + "' is inside the tree of '" + _name + "'");
        return false;
    }
    const Vec3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool survives = root()->_survivesLoad;
    SceneObject* oldParent = _parent;
    std::unique_ptr<SceneObject> owned = SceneAccess::Detach(this);
    _parent = parent;
    if (parent) {
        parent->_children.Push(std::move(owned));
    } else {
        _survivesLoad = survives;
        St().roots.Push(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    const ObjectWatch self(this);
    const ObjectWatch oldRef(oldParent), newRef(parent);
    SceneAccess::RefreshObject(this);
    if (oldRef) SceneAccess::NotifyChildrenChanged(oldRef.Get());
    if (newRef) SceneAccess::NotifyChildrenChanged(newRef.Get());
    if (self) SceneAccess::NotifyParentChanged(this);
    return true;
}

size_t SceneObject::GetSiblingIndex() const {
    auto& list = SceneAccess::Siblings(const_cast<SceneObject*>(this));
    const size_t at = list.IndexOf(this);
    return at < list.size() ? at : 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto& list = SceneAccess::Siblings(this);
    const size_t from = GetSiblingIndex();
    if (list.empty()) return;
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    list.Move(from, index);
    ++St().version;
    SceneAccess::NotifyChildrenChanged(_parent);
}

void SceneObject::SetAsLastSibling() {
    auto& list = SceneAccess::Siblings(this);
    if (list.IsLast(this)) return;
    // Out and in at the end: a hole stays behind instead of every later sibling moving.
    std::unique_ptr<SceneObject> owned = list.Take(this);
    if (!owned) return;
    list.Push(std::move(owned));
    ++St().version;
    SceneAccess::NotifyChildrenChanged(_parent);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& child : at->_children.Items())
            if (!child->_destroyed && child->_name == step) {
                next = child.get();
                break;
            }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::FindBreadthFirst(std::string_view name, bool includeInactive) const {
    return FindBreadthFirst([name](const SceneObject& o) { return o._name == name; }, includeInactive);
}
SceneObject* SceneObject::FindDepthFirst(std::string_view name, bool includeInactive) const {
    return FindDepthFirst([name](const SceneObject& o) { return o._name == name; }, includeInactive);
}

SceneObject* SceneObject::FindBreadthFirst(const std::function<bool(const SceneObject&)>& match,
                                           bool includeInactive) const {
    std::deque<const SceneObject*> queue;
    for (const auto& child : _children.Items()) queue.push_back(child.get());
    while (!queue.empty()) {
        const SceneObject* o = queue.front();
        queue.pop_front();
        if (o->_destroyed || (!includeInactive && !o->_activeInHierarchy)) continue;
        if (match(*o)) return const_cast<SceneObject*>(o);
        for (const auto& child : o->_children.Items()) queue.push_back(child.get());
    }
    return nullptr;
}

SceneObject* SceneObject::FindDepthFirst(const std::function<bool(const SceneObject&)>& match,
                                         bool includeInactive) const {
    for (const auto& child : _children.Items()) {
        const SceneObject* o = child.get();
        if (o->_destroyed || (!includeInactive && !o->_activeInHierarchy)) continue;
        if (match(*o)) return const_cast<SceneObject*>(o);
        if (SceneObject* found = o->FindDepthFirst(match, includeInactive)) return found;
    }
    return nullptr;
}

std::string SceneObject::path() const {
    std::string out = _name;
    for (const SceneObject* o = _parent; o; o = o->_parent) out = o->_name + "/" + out;
    return out;
}

// ---------------------------------------------------------------- transform

void SceneObject::SetLocalRotation(Quaternion q) {
    _localRotation = q;
    _isEulerStale = true;
    NoteTurnAndScale();
}

void SceneObject::SetLocalEulerAngles(Vec3 degrees) {
    _localEuler = degrees;
    _isEulerStale = false;
    _localRotation = Quaternion::Euler(degrees);
    NoteTurnAndScale();
}

Vec3 SceneObject::localEulerAngles() const {
    if (_isEulerStale) {
        _localEuler = _localRotation.eulerAngles();
        _isEulerStale = false;
    }
    return _localEuler;
}

namespace {
// Most objects are neither turned nor scaled. Their products give back the other operand
// bit for bit, except that a -0 (or a value that is not finite) may come out changed: those
// take the full arithmetic, so results stay exactly what it gives.
using detail::Plain;
[[gnu::always_inline]] inline bool Plain(const Quaternion& q) {
    return Plain(q.x) && Plain(q.y) && Plain(q.z) && Plain(q.w);
}
// No turn: a zero axis (of either sign) and w exactly 1.
[[gnu::always_inline]] inline bool Unturned(const Quaternion& q) {
    return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}
[[gnu::always_inline]] inline Vec3 Rotate(const Quaternion& q, Vec3 v) {
    return Unturned(q) && Plain(v) ? v : q * v;
}
[[gnu::always_inline]] inline Quaternion Compose(const Quaternion& a, const Quaternion& b) {
    if (Unturned(a) && Plain(b)) return b;
    if (Unturned(b) && Plain(a)) return a;
    return a * b;
}
[[gnu::always_inline]] inline bool Unscaled(Vec3 s) {
    return s.x == 1 && s.y == 1 && s.z == 1;
}
}  // namespace

Vec3 SceneObject::TransformPoint(Vec3 p) const {
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (o->_movesOnly && Plain(p)) {  // what the full step gives for such a level
            p = o->_localPosition + p;
            continue;
        }
        p = o->_localPosition +
            Rotate(o->_localRotation, Unscaled(o->_localScale) ? p : Scale(o->_localScale, p));
    }
    return p;
}

namespace {
// One level of the inverse: from the parent's space into the object's.
[[gnu::always_inline]] inline Vec3 IntoLocal(Vec3 p, Vec3 position, const Quaternion& rotation, Vec3 scale,
                                             bool movesOnly) {
    p = p - position;
    if (movesOnly && Plain(p)) return p;  // what the full step gives for such a level
    p = Rotate(rotation.Inverse(), p);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    if (!Unscaled(scale))  // a / 1 is a
        p = {div(p.x, scale.x), div(p.y, scale.y), div(p.z, scale.z)};
    return p;
}
}  // namespace

Vec3 SceneObject::InverseTransformPoint(Vec3 p) const {
    const auto into = [](const SceneObject& t, Vec3 q) __attribute__((always_inline)) {
        return IntoLocal(q, t._localPosition, t._localRotation, t._localScale, t._movesOnly);
    };
    // Most objects sit one or two levels down: those need no list of the chain.
    if (!_parent) return into(*this, p);
    if (!_parent->_parent) return into(*this, into(*_parent, p));
    // From the root down; the chain is gathered on the stack, and a deeper one takes its
    // upper part first.
    constexpr size_t kDepth = 16;
    std::array<const SceneObject*, kDepth> chain;
    size_t n = 0;
    const SceneObject* o = this;
    for (; o && n < kDepth; o = o->_parent) chain[n++] = o;
    if (o) p = o->InverseTransformPoint(p);
    while (n > 0) p = into(*chain[--n], p);
    return p;
}

Vec3 SceneObject::PositionThroughChain() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void SceneObject::SetPositionThroughChain(Vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quaternion SceneObject::rotation() const {
    Quaternion q = _localRotation;
    for (const SceneObject* o = _parent; o; o = o->_parent) q = Compose(o->_localRotation, q);
    return q;
}

void SceneObject::SetRotation(Quaternion world) {
    SetLocalRotation(_parent ? Compose(_parent->rotation().Inverse(), world) : world);
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = _localScale;
    for (const SceneObject* o = _parent; o; o = o->_parent) s = Scale(o->_localScale, s);
    return s;
}

// ---------------------------------------------------------------- destroy

void SceneAccess::DeferDestroy(Object* target, bool destroyed, float delay) {
    if (!target || destroyed) return;
    runtime::EnsureRegistered();
    if (!(delay > 0)) {
        if (auto* o = dynamic_cast<SceneObject*>(target))
            MarkTree(o);
        else if (auto* c = dynamic_cast<Component*>(target))
            c->_destroyMarked = true;
    }
    St().destroys.push_back({Ref<Object>(target), Time::time() + (delay > 0 ? delay : 0)});
}

void Destroy(SceneObject* object, float delay) {
    if (object) SceneAccess::DeferDestroy(object, SceneAccess::IsDestroyed(object), delay);
}
void Destroy(Component* component, float delay) {
    if (component) SceneAccess::DeferDestroy(component, SceneAccess::IsDestroyed(component), delay);
}

void DestroyImmediate(SceneObject* object) {
    SceneAccess::DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    SceneAccess::DestroyNow(component);
}

// ---------------------------------------------------------------- frame passes

void SceneAccess::RunUpdates(bool late) {
    if (late) {
        RunPass<true>();
    } else {
        ++St().updatePasses;
        RunPass<false>();
    }
}

template <bool late>
void SceneAccess::RunPass() {
    PassList& pass = late ? St().lateUpdates : St().updates;
    pass.Compact();
    // Components that join during the pass wait for the next frame. Entries are read at
    // their turn: a hook may remove a later one, idle it or wake it.
    const size_t end = pass.items.size();
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < end; ++i) {
        // Components lie far apart: ask for one a few steps ahead while this one runs.
        if (i + kAhead < end)
            if (const uintptr_t ahead = pass.items[i + kAhead]; ahead && !(ahead & PassList::kIdle))
                __builtin_prefetch(PassList::Of(ahead));
        const uintptr_t entry = pass.items[i];
        if (!entry || (entry & PassList::kIdle)) continue;
        Component* c = PassList::Of(entry);
        if (!Skipped(c)) CallFrameHook<late>(c);
    }
    pass.Compact();
}

void SceneAccess::RunStarts() {
    auto& s = St();
    // Components enabled by a Start get theirs in the same pass.
    for (size_t i = 0; i < s.starts.size(); ++i) {
        Component* c = s.starts[i];
        if (!c) continue;
        s.starts[i] = nullptr;
        c->_startIndex = -1;
        if (!c->_live || c->_started) continue;
        if (SceneAccess::Skipped(c)) {
            // Waits in the queue until its destroy comes.
            continue;
        }
        c->_started = true;
        const Ref<Component> alive(c);
        Call(c, "Start", &Component::Start);
        if (alive && c->_live && c->_startIndex < 0) AddToUpdates(c);
    }
    s.starts.clear();
}

namespace scene::detail {

void RunStarts() {
    SceneAccess::RunStarts();
}

void RunUpdates() {
    SceneAccess::RunUpdates(false);
}
void RunLateUpdates() {
    SceneAccess::RunUpdates(true);
}

void ProcessDestroys() {
    auto& s = St();
    if (s.destroys.empty()) return;
    const double now = Time::time() + 1e-6;
    std::vector<PendingDestroy> batch;
    batch.swap(s.destroys);
    for (auto& d : batch) {
        Object* target = d.target.Get();
        if (!target) continue;
        if (d.due > now) {
            s.destroys.push_back(std::move(d));
            continue;
        }
        if (auto* o = dynamic_cast<SceneObject*>(target))
            SceneAccess::DestroyNow(o);
        else if (auto* c = dynamic_cast<Component*>(target))
            SceneAccess::DestroyNow(c);
    }
}

}  // namespace scene::detail
}  // namespace engine

// ---------------------------------------------------------------- scenes

namespace engine::scene {
namespace {
void Notify(LoadStage stage, std::string_view name) {
    // A copy, so listeners may add or remove listeners.
    const auto listeners = St().listeners;
    for (const auto& [id, fn] : listeners) {
        try {
            fn(stage, name);
        } catch (const std::exception& e) {
            log::Exception(std::string("scene load listener: ") + e.what());
        }
    }
}

void DoLoad(const std::string& name) {
    auto& s = St();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) return;
    const SceneBuilder builder = it->second;  // a copy: the builder may re-register scenes
    const std::string old = s.activeScene;
    Notify(LoadStage::BeforeUnload, old);
    std::vector<Ref<SceneObject>> doomed;
    for (const auto& root : s.roots.Items())
        if (!root->survivesLoad()) doomed.emplace_back(root.get());
    for (auto& r : doomed) DestroyImmediate(r);
    Notify(LoadStage::AfterUnload, old);
    s.activeScene = name;
    try {
        if (builder) builder();
    } catch (const std::exception& e) {
        log::Exception("scene '" + name + "' builder: " + e.what());
    }
    Notify(LoadStage::AfterLoad, name);
}
}  // namespace

void RegisterScene(std::string name, SceneBuilder builder) {
    runtime::EnsureRegistered();
    St().builders[std::move(name)] = std::move(builder);
}

bool UnregisterScene(std::string_view name) {
    auto& b = St().builders;
    auto it = b.find(name);
    if (it == b.end()) return false;
    b.erase(it);
    return true;
}

bool HasScene(std::string_view name) {
    return St().builders.count(name) > 0;
}

Status LoadScene(std::string_view name) {
    if (!HasScene(name)) return Status::Fail("no scene named '" + std::string(name) + "'");
    if (frame::InFrame()) {
        St().pendingLoad = std::string(name);
        return Ok{};
    }
    DoLoad(std::string(name));
    return Ok{};
}

const std::string& ActiveSceneName() {
    return St().activeScene;
}
bool LoadPending() {
    return St().pendingLoad.has_value();
}

int32_t AddLoadListener(LoadListener listener) {
    auto& s = St();
    const int32_t id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveLoadListener(int32_t id) {
    std::erase_if(St().listeners, [id](const auto& l) { return l.first == id; });
}

std::vector<SceneObject*> RootObjects() {
    std::vector<SceneObject*> out;
    for (const auto& r : St().roots.Items())
        if (!SceneAccess::IsDestroyed(r.get())) out.push_back(r.get());
    return out;
}

SceneObject* FindObject(std::string_view nameOrPath) {
    while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.empty()) return nullptr;
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        for (const auto& r : St().roots.Items()) {
            if (!r->activeInHierarchy() || r->name() != first) continue;
            SceneObject* found = r->Find(nameOrPath.substr(slash + 1));
            if (found && found->activeInHierarchy()) return found;
        }
        return nullptr;
    }
    for (const auto& r : St().roots.Items()) {
        if (!r->activeInHierarchy() || SceneAccess::IsDestroyed(r.get())) continue;
        if (r->name() == nameOrPath) return r.get();
        if (SceneObject* found = r->FindDepthFirst(nameOrPath, false)) return found;
    }
    return nullptr;
}

size_t ObjectCount() {
    return St().objects;
}
uint64_t HierarchyVersion() {
    return St().version;
}

uint64_t UpdatePassCount() {
    return St().updatePasses;
}

namespace detail {

void ProcessPendingLoad() {
    auto& s = St();
    if (!s.pendingLoad) return;
    const std::string name = std::move(*s.pendingLoad);
    s.pendingLoad.reset();
    DoLoad(name);
}

void ResetScenes() {
    auto& s = St();
    // OnDestroy hooks may make new objects; a few rounds, then free the rest silently.
    for (int round = 0; round < 4 && !s.roots.empty(); ++round) {
        std::vector<Ref<SceneObject>> all;
        for (const auto& r : s.roots.Items()) all.emplace_back(r.get());
        for (size_t i = all.size(); i-- > 0;) DestroyImmediate(all[i]);
    }
    s.roots.clear();
    s.destroyDepth = 0;
    s.nestedDestroys.clear();
    s.updates.Clear();
    s.lateUpdates.Clear();
    s.starts.clear();
    s.destroys.clear();
    s.pendingLoad.reset();
    s.activeScene.clear();
}

}  // namespace detail
}  // namespace engine::scene
