#pragma once
// Scene objects form one tree per scene: a parent owns its children, an object
// owns its components. Raw pointers are valid for the length of a call; keep a
// Ref<T> across frames.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/InlineList.h"
#include "engine/scene/Ref.h"

namespace engine {

// Fast lookup of one component per object for areas that need it every frame.
// The owner area sets its slot when it adds the component; destroy clears it.
enum class ComponentSlot : uint8_t {
    RectTransform,
    Renderer,
    Canvas,
    CanvasGroup,
    Spare0,
    Spare1,
    Spare2,
    Spare3
};
inline constexpr size_t kComponentSlotCount = 8;

class SceneObject;

namespace detail {
// The children of an object, or the scene's roots, in sibling order. Taking one out leaves a
// hole that the next read closes, and each child knows where it stands: pools that hand out
// and take back objects in any order under one parent cost each move little.
class ChildList {
public:
    // Most objects have a few children: those stay in the object's line after the flags.
    using Items_t = InlineList<std::unique_ptr<SceneObject>, 7>;
    // No holes: reading closes them.
    const Items_t& Items() const {
        if (_holes) Compact();
        return _items;
    }
    size_t size() const { return _items.size() - _holes; }
    bool empty() const { return size() == 0; }
    // Reads only the count, which sits beside the flags of the object that owns the list.
    bool none() const { return _items.empty(); }
    void Push(std::unique_ptr<SceneObject> child);
    // None when `child` is not in the list.
    std::unique_ptr<SceneObject> Take(const SceneObject* child);
    // Where `child` stands; size() when not in the list.
    size_t IndexOf(const SceneObject* child) const;
    // Whether `child` stands last; reads no other child.
    bool IsLast(const SceneObject* child) const;
    void Move(size_t from, size_t to);
    Items_t Release();
    void clear();

private:
    void Compact() const;
    // Where `child` is in the list with its holes; the list's size when not in it.
    size_t Find(const SceneObject* child) const;
    void Renumber(size_t from, size_t to) const;
    mutable Items_t _items;
    mutable uint32_t _holes = 0;
};
// Finite and not -0: a product with an exact 1 (or a sum with +0) gives such a value back
// bit for bit, so a level that neither turns nor scales passes it through as a move.
[[gnu::always_inline]] inline bool Plain(float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return (bits & 0x7f800000u) != 0x7f800000u && bits != 0x80000000u;
}
[[gnu::always_inline]] inline bool Plain(Vec3 v) {
    return Plain(v.x) && Plain(v.y) && Plain(v.z);
}
}  // namespace detail

class alignas(64) SceneObject final : public Object {
public:
    // A new active object, child of `parent` or a root of the active scene.
    static SceneObject* Create(std::string name = "New Object", SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int32_t layer() const { return _layer; }
    void SetLayer(int32_t layer) { _layer = layer; }

    // --- activity
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CanRunRoutines() const override { return _activeInHierarchy && !_destroyMarked; }
    // Marked by Destroy, to go at the end of the frame.
    bool destroyPending() const { return _destroyMarked; }

    // Keeps this object's tree (its root's) across scene loads.
    void DontDestroyOnLoad();
    bool survivesLoad() const;

    // --- hierarchy
    SceneObject* parent() const { return _parent; }
    SceneObject* root();
    size_t childCount() const { return _children.size(); }
    SceneObject* GetChild(size_t index) const {
        return index < _children.size() ? _children.Items()[index].get() : nullptr;
    }
    // worldPositionStays keeps the world position, rotation and scale. A parent
    // inside this object's own tree is refused with an error line.
    bool SetParent(SceneObject* parent, bool worldPositionStays = true);
    // True for the object itself and for any ancestor.
    bool IsChildOf(const SceneObject* ancestor) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // "a/b/c" below this object, inactive ones included; none if any step is missing.
    SceneObject* Find(std::string_view path) const;
    // Searches below this object (not the object itself) level by level, or one
    // branch to its end before the next.
    SceneObject* FindBreadthFirst(std::string_view name, bool includeInactive = true) const;
    SceneObject* FindDepthFirst(std::string_view name, bool includeInactive = true) const;
    SceneObject* FindBreadthFirst(const std::function<bool(const SceneObject&)>& match,
                                  bool includeInactive = true) const;
    SceneObject* FindDepthFirst(const std::function<bool(const SceneObject&)>& match,
                                bool includeInactive = true) const;
    // "Root/child/..." from the root, for log lines.
    std::string path() const;

    // --- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Derived types count.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its tree depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Asks `visit` about each T of this object and its children, in the order of
    // GetComponentsInChildren, until it answers true; true when it did. Allocates nothing,
    // for checks made every frame.
    template <class T, class F>
    bool AnyComponentInChildren(bool includeInactive, F&& visit) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    size_t componentCount() const { return _components.size(); }
    Component* GetComponentAt(size_t index) const {
        return index < _components.size() ? _components[index].get() : nullptr;
    }
    // Changes whenever a component joins or starts being destroyed: a lookup made by type
    // holds while it stays the same.
    uint32_t componentsVersion() const { return _componentsVersion; }
    Component* slot(ComponentSlot s) const { return _slots[static_cast<size_t>(s)]; }
    void SetSlot(ComponentSlot s, Component* component) { _slots[static_cast<size_t>(s)] = component; }

    // --- transform: rotation is kept as a quaternion; Euler angles in degrees
    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    // The angles last set, or those of the rotation if it was set as a quaternion.
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        NoteTurnAndScale();
    }

    // Under a root that neither turns nor scales (most objects), inline: one sum each way.
    Vec3 position() const {
        if (_parent && !_parent->_parent && _parent->_movesOnly && detail::Plain(_localPosition))
            return _parent->_localPosition + _localPosition;
        return PositionThroughChain();
    }
    void SetPosition(Vec3 world) {
        if (_parent && !_parent->_parent && _parent->_movesOnly) {
            const Vec3 local = world - _parent->_localPosition;
            if (detail::Plain(local)) {
                _localPosition = local;
                return;
            }
        }
        SetPositionThroughChain(world);
    }
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the tree.
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

private:
    friend struct SceneAccess;
    friend class Component;
    friend class detail::ChildList;
    explicit SceneObject(std::string name);
    // The component, or none when its Awake destroyed it.
    Component* AttachComponent(std::unique_ptr<Component> component);
    bool CanAttach() const;
    Vec3 PositionThroughChain() const;
    void SetPositionThroughChain(Vec3 world);
    // Kept after every write of the rotation or the scale.
    void NoteTurnAndScale() {
        const Quaternion& q = _localRotation;
        const Vec3& s = _localScale;
        _movesOnly = q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && s.x == 1 && s.y == 1 && s.z == 1;
    }

    // Laid out in cache lines by what a frame reads of many objects. The first holds the
    // flags, the components and the count of children, so switching a leaf on or off reads
    // that line alone; the second the children; the third the parent and the transform, which
    // a transform read walks up the tree; the rest comes after.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyMarked = false;
    bool _destroyed = false;  // being torn down
    // Worked out from the rotation only when asked: most rotations set are never read back
    // as angles, and the conversion is the dearest part of setting one.
    mutable bool _isEulerStale = false;
    bool _survivesLoad = false;  // meaningful on roots
    detail::InlineList<std::unique_ptr<Component>, 3> _components;
    detail::ChildList _children;
    SceneObject* _parent = nullptr;
    Vec3 _localPosition;
    Quaternion _localRotation;
    Vec3 _localScale = Vec3::one();
    // Neither turned nor scaled: the transforms of a point through it reduce to a move.
    bool _movesOnly = true;
    int32_t _layer = 0;
    uint32_t _componentsVersion = 0;
    uint32_t _siblingAt = 0;  // where it last stood among its siblings: a hint, checked
    std::string _name;
    std::array<Component*, kComponentSlotCount> _slots{};
    mutable Vec3 _localEuler;
};

// Destroy at the end of the frame (or after `delay` scaled seconds). Until then
// the target exists but gets no Start, Update or LateUpdate.
void Destroy(SceneObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Destroy now: OnDisable and OnDestroy run, Refs read empty on return.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0) {
    if (T* t = ref.Get()) Destroy(t, delay);
}
template <class T>
void DestroyImmediate(const Ref<T>& ref) {
    if (T* t = ref.Get()) DestroyImmediate(t);
}

namespace scene::detail {
struct ConstructionScope {
    explicit ConstructionScope(SceneObject* owner);
    ~ConstructionScope();
    SceneObject* previous;
};
}  // namespace scene::detail

// ---- templates

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if (!CanAttach()) return nullptr;
    std::unique_ptr<T> made;
    {
        scene::detail::ConstructionScope scope(this);
        made = std::make_unique<T>(std::forward<Args>(args)...);
    }
    T* raw = made.get();
    return AttachComponent(std::move(made)) ? raw : nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children.Items())
        if (T* t = child ? child->GetComponentInChildren<T>(includeInactive) : nullptr) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->_activeInHierarchy) continue;
        for (const auto& c : o->_components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        const auto& children = o->_children.Items();
        for (size_t i = children.size(); i-- > 0;) stack.push_back(children[i].get());
    }
    return out;
}

template <class T, class F>
bool SceneObject::AnyComponentInChildren(bool includeInactive, F&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return false;
    for (const auto& c : _components)
        if (!c->_destroyed)
            if (auto* t = dynamic_cast<T*>(c.get()); t && visit(t)) return true;
    for (const auto& child : _children.Items())
        if (child && child->AnyComponentInChildren<T>(includeInactive, visit)) return true;
    return false;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _object ? _object->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _object ? _object->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object ? _object->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _object ? _object->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const {
    return _object ? _object->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
