#pragma once
// Reusable plain objects, handed out oldest first. The pool owns what it holds; a popped
// object belongs to the caller until it is pushed back, so nothing can be in the pool twice.
#include <deque>
#include <memory>

template <class T>
class ClassPool {
public:
    // Empties the pool, then fills it with `capcity` new objects.
    void Init(int capcity) {
        _pool.clear();
        for (int i = 0; i < capcity; ++i) _pool.push_back(std::make_unique<T>());
    }
    // The oldest pooled object, or a new one when the pool is empty. Objects are not reset.
    std::unique_ptr<T> Pop() {
        if (_pool.empty()) return std::make_unique<T>();
        auto t = std::move(_pool.front());
        _pool.pop_front();
        return t;
    }
    // Puts `t` back at the end; a missing object is ignored.
    void Push(std::unique_ptr<T> t) {
        if (t) _pool.push_back(std::move(t));
    }
    int Count() const { return static_cast<int>(_pool.size()); }

private:
    std::deque<std::unique_ptr<T>> _pool;
};
