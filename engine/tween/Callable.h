#pragma once
// A move-only callable that keeps small closures in place: a tween's getter, setter, target
// check and callbacks are each a closure over a reference or two, and as std::function they
// cost an allocation apiece. Closures larger than the room go to the heap.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween::detail {

template <class Sig, size_t kRoom = 48>
class Callable;

template <class R, class... Args, size_t kRoom>
class Callable<R(Args...), kRoom> {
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
        if constexpr (sizeof(D) <= kRoom && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(_room)) D(std::forward<F>(f));
            _ops = &InPlace<D>::kOps;
        } else {
            *reinterpret_cast<D**>(_room) = new D(std::forward<F>(f));
            _ops = &OnHeap<D>::kOps;
        }
    }
    Callable(Callable&& other) noexcept { Take(other); }
    Callable& operator=(Callable&& other) noexcept {
        if (this != &other) {
            Clear();
            Take(other);
        }
        return *this;
    }
    Callable(const Callable&) = delete;
    Callable& operator=(const Callable&) = delete;
    ~Callable() { Clear(); }

    explicit operator bool() const { return _ops != nullptr; }
    R operator()(Args... args) const {
        return _ops->call(const_cast<unsigned char*>(_room), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* from, void* to);  // move-constructs into `to`, destroys `from`
        void (*destroy)(void*);
    };
    template <class D>
    struct InPlace {
        static R Call(void* p, Args&&... args) { return (*static_cast<D*>(p))(std::forward<Args>(args)...); }
        static void Move(void* from, void* to) {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops kOps{&Call, &Move, &Destroy};
    };
    template <class D>
    struct OnHeap {
        static R Call(void* p, Args&&... args) {
            return (**static_cast<D**>(p))(std::forward<Args>(args)...);
        }
        static void Move(void* from, void* to) { *static_cast<D**>(to) = *static_cast<D**>(from); }
        static void Destroy(void* p) { delete *static_cast<D**>(p); }
        static constexpr Ops kOps{&Call, &Move, &Destroy};
    };

    void Take(Callable& other) {
        if (!other._ops) return;
        other._ops->move(other._room, _room);
        _ops = other._ops;
        other._ops = nullptr;
    }
    void Clear() {
        if (!_ops) return;
        const Ops* ops = _ops;
        _ops = nullptr;
        ops->destroy(_room);
    }

    alignas(std::max_align_t) unsigned char _room[kRoom];
    const Ops* _ops = nullptr;
};

}  // namespace engine::tween::detail
