#pragma once
// A move-only callable that keeps small closures in place: a tween's getter, setter, target
// check and callbacks are each a closure over a reference or two, and as std::function they
// cost an allocation apiece. Closures larger than the room go to the heap.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween::detail {

// How an erased object is moved and destroyed; every table of operations starts with it.
struct Lifetime {
    void (*move)(void* from, void* to);  // move-constructs into `to`, destroys `from`
    void (*destroy)(void*);
};

// An object of any type kept in `kRoom` bytes when it fits, else on the heap, behind a
// table of operations `Ops` whose first member is its `Lifetime`.
template <class Ops, size_t kRoom, size_t kAlign>
class Erased {
public:
    template <class D>
    static constexpr bool kInPlace = sizeof(D) <= kRoom &&
                                     alignof(D) <= kAlign&& std::is_nothrow_move_constructible_v<D>;

    Erased() = default;
    Erased(Erased&& other) noexcept { Take(other); }
    Erased& operator=(Erased&& other) noexcept {
        if (this != &other) {
            Clear();
            Take(other);
        }
        return *this;
    }
    Erased(const Erased&) = delete;
    Erased& operator=(const Erased&) = delete;
    ~Erased() { Clear(); }

    explicit operator bool() const { return _ops != nullptr; }

protected:
    template <class D>
    static D& Of(void* room) {
        if constexpr (kInPlace<D>)
            return *static_cast<D*>(room);
        else
            return **static_cast<D**>(room);
    }
    template <class D>
    static void Move(void* from, void* to) {
        if constexpr (kInPlace<D>) {
            ::new (to) D(std::move(Of<D>(from)));
            Of<D>(from).~D();
        } else {
            *static_cast<D**>(to) = *static_cast<D**>(from);
        }
    }
    template <class D>
    static void Destroy(void* room) {
        if constexpr (kInPlace<D>)
            Of<D>(room).~D();
        else
            delete *static_cast<D**>(room);
    }
    template <class D>
    static constexpr Lifetime kLifetime{&Move<D>, &Destroy<D>};

    template <class D, class F>
    void Emplace(F&& f, const Ops* ops) {
        if constexpr (kInPlace<D>)
            ::new (static_cast<void*>(_room)) D(std::forward<F>(f));
        else
            *reinterpret_cast<D**>(_room) = new D(std::forward<F>(f));
        _ops = ops;
    }
    void* Room() const { return const_cast<unsigned char*>(_room); }

    const Ops* Table() const { return _ops; }
    // Moves the object into `to` (room of the same size and alignment) and leaves this empty.
    const Ops* Release(void* to) {
        const Ops* ops = _ops;
        if (ops) ops->life.move(_room, to);
        _ops = nullptr;
        return ops;
    }

private:
    void Take(Erased& other) {
        if (!other._ops) return;
        other._ops->life.move(other._room, _room);
        _ops = other._ops;
        other._ops = nullptr;
    }
    void Clear() {
        if (!_ops) return;
        const Ops* ops = _ops;
        _ops = nullptr;
        ops->life.destroy(_room);
    }

    alignas(kAlign) unsigned char _room[kRoom];
    const Ops* _ops = nullptr;
};

template <class R, class... Args>
struct CallOps {
    Lifetime life;
    R (*call)(void*, Args&&...);
};

template <class Sig, size_t kRoom = 48>
class Callable;

template <class R, class... Args, size_t kRoom>
class Callable<R(Args...), kRoom> : public Erased<CallOps<R, Args...>, kRoom, alignof(std::max_align_t)> {
    using Base = Erased<CallOps<R, Args...>, kRoom, alignof(std::max_align_t)>;

public:
    Callable() = default;
    Callable(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callable> && std::is_invocable_r_v<R, D&, Args...>>>
    Callable(F&& f) {  // NOLINT: converts like std::function
        if constexpr (std::is_constructible_v<bool, const D&> && !std::is_class_v<D>) {
            if (!f) return;  // an empty function pointer stays empty
        } else if constexpr (requires(const D& d) { static_cast<bool>(d); }) {
            if (!static_cast<bool>(f)) return;  // an empty std::function stays empty
        }
        this->template Emplace<D>(std::forward<F>(f), &kOps<D>);
    }

    R operator()(Args... args) const {
        return this->Table()->call(this->Room(), std::forward<Args>(args)...);
    }

private:
    template <class D>
    static R Call(void* p, Args&&... args) {
        return Base::template Of<D>(p)(std::forward<Args>(args)...);
    }
    template <class D>
    static constexpr CallOps<R, Args...> kOps{Base::template kLifetime<D>, &Call<D>};
};

struct BindOps {
    Lifetime life;
    bool (*alive)(void*);
    void (*read)(void*, float*);
    void (*write)(void*, const float*);
};

// The operations of every kind of bound target, numbered from 1 in the order first used, so
// that a tween's record keeps two bytes instead of a pointer. Main thread only.
const BindOps* BindOpsOf(uint16_t id);
uint16_t NumberBindOps(const BindOps* ops);

// A tween's target held once: one stored object reads the start value, writes each step's
// value and tells whether the target still exists. The shortcuts store a Ref and two
// captureless accessors, so a step reads one small object instead of three closures that
// each copy the Ref. `B` has `bool Alive() const`, `void Read(float*)` and
// `void Write(const float*)`; one larger than the room goes to the heap. A tween's record
// takes the object over (`MoveInto`) and keeps its room and its number.
class Binding : public Erased<BindOps, 16, alignof(void*)> {  // room for a Ref
public:
    static constexpr size_t kRoom = 16;
    Binding() = default;
    template <class B, class D = std::decay_t<B>, class = std::enable_if_t<!std::is_same_v<D, Binding>>>
    explicit Binding(B&& b) {
        Emplace<D>(std::forward<B>(b), &kOps<D>);
        _id = IdOf<D>();
    }
    Binding(Binding&& other) noexcept : Erased(std::move(other)), _id(other._id) {}
    Binding& operator=(Binding&& other) noexcept {
        Erased::operator=(std::move(other));
        _id = other._id;
        return *this;
    }

    bool Alive() const { return Table()->alive(Room()); }
    void Read(float* out) const { Table()->read(Room(), out); }
    void Write(const float* in) const { Table()->write(Room(), in); }

    // Moves the object into `room` (kRoom bytes, pointer-aligned); returns its number, 0 if empty.
    uint16_t MoveInto(void* room) { return Release(room) ? _id : 0; }

private:
    template <class D>
    static uint16_t IdOf() {
        static const uint16_t id = NumberBindOps(&kOps<D>);
        return id;
    }
    template <class D>
    static bool AliveOf(void* p) {
        return Of<D>(p).Alive();
    }
    template <class D>
    static void ReadOf(void* p, float* out) {
        Of<D>(p).Read(out);
    }
    template <class D>
    static void WriteOf(void* p, const float* in) {
        Of<D>(p).Write(in);
    }
    template <class D>
    static constexpr BindOps kOps{kLifetime<D>, &AliveOf<D>, &ReadOf<D>, &WriteOf<D>};

    uint16_t _id = 0;
};

}  // namespace engine::tween::detail
