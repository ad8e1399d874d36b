#pragma once
// A state machine over the enumeration T: states by id, the current one and the one the last
// change left. Ticks reach only the current state. Unknown ids, duplicates and a missing object
// are refused with an "FSM ERROR" line; nothing is thrown.
//
// Ids are named in those lines by `EnumName(id)` when the enumeration offers one (found by
// argument-dependent lookup), otherwise by their number.
#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/FSMState.h"
#include "core/IGameTick.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace fsm_detail {
template <class T>
std::string IdName(T id) {
    if constexpr (requires {
                      { EnumName(id) } -> std::convertible_to<std::string>;
                  })
        return std::string(EnumName(id));
    else
        return std::to_string(static_cast<long long>(id));
}
}  // namespace fsm_detail

template <class T>
class FSMSystem : public IGameTick {
public:
    using State = FSMState<T>;

    FSMSystem() = default;
    FSMSystem(const FSMSystem&) = delete;
    FSMSystem& operator=(const FSMSystem&) = delete;

    template <class S>
    S* AddState(engine::SceneObject* gameObj, T id) {
        static_assert(std::is_base_of_v<State, S>, "a state derives from FSMState<T>");
        if (Find(id) != nullptr) {
            engine::log::Error("FSM ERROR: Impossible to add state '" + fsm_detail::IdName(id) +
                               "' because state has already been added");
            return nullptr;
        }
        if (gameObj == nullptr) {
            engine::log::Error("FSM ERROR: gameObj null reference is not allowed");
            return nullptr;
        }
        S* state = gameObj->AddComponent<S>();
        if (state == nullptr) {
            engine::log::Error("FSM ERROR: state null reference is not allowed");
            return nullptr;
        }
        _stateList.push_back({id, HooksOf<S>(), engine::Ref<State>(state)});
        Place(id, _stateList.size());
        const engine::Ref<S> alive(state);
        state->Init(this, id);
        if (S* s = alive.Get()) s->SetEnabled(false);
        return alive.Get();
    }

    void ChangeState(T id, bool isOverrab = false, const FSMParams& parameters = {}) {
        const Entry* entry = Find(id);
        if (entry == nullptr) {
            engine::log::Error("FSM ERROR: Impossible to add transition state '" + fsm_detail::IdName(id) +
                               "'. It was not on the list of stateList");
            return;
        }
        const engine::Ref<State> target = entry->second;
        const uint8_t hooks = entry->hooks;  // the entry may move while the current state exits
        State* current = _currentState.Get();
        if (!isOverrab && current != nullptr && current->Id() == id) return;
        if (current != nullptr) {
            current->Exit();
            if (State* still = _currentState.Get()) still->SetEnabled(false);
        }
        _previousState = _currentState;
        _previousId = _currentId;
        _currentState = target;
        _currentId = id;
        _currentHooks = hooks;
        Changed();
        if (State* next = _currentState.Get()) {
            next->SetEnabled(true);
            next->Enter(parameters);
        }
    }

    void RemoveState(T id) {
        auto it = FindIt(id);
        if (it == _stateList.end()) {
            engine::log::Error("FSM ERROR: Impossible to delete state '" + fsm_detail::IdName(id) +
                               "'. It was not on the list of stateList");
            return;
        }
        engine::Ref<State> state = it->second;
        if (state.Get() != nullptr && state == _currentState) {
            state->Exit();
            // The destroy is deferred; the machine lets go of it now.
            _currentState.Reset();
            Changed();
        }
        if (auto again = FindIt(id); again != _stateList.end()) {
            _stateList.erase(again);
            _placeOf.fill(0);
            for (size_t i = 0; i < _stateList.size(); ++i) Place(_stateList[i].first, i + 1);
        }
        if (State* s = state.Get()) engine::Destroy(s);
    }

    void RemoveAllState() {
        auto states = std::move(_stateList);
        _stateList.clear();
        _placeOf.fill(0);
        for (auto& entry : states) {
            const engine::Ref<State>& ref = entry.second;
            if (ref.Get() != nullptr && ref == _currentState) ref->Exit();
            if (State* s = ref.Get()) engine::Destroy(s);
        }
        _currentState.Reset();
        _previousState.Reset();
        Changed();
    }

    void ReStateOnInited() {
        for (size_t i = 0; i < _stateList.size(); ++i)
            if (State* s = _stateList[i].second.Get()) s->OnInited();
    }

    State* GetState(T id) const {
        const Entry* entry = Find(id);
        return entry ? entry->second.Get() : nullptr;
    }
    // `fn(owner)` is called whenever the current state has just changed, before the new
    // one enters: an owner that keeps a view of its state keeps it current.
    void pOnChanged(void (*fn)(void*), void* owner) {
        _onChanged = fn;
        _onChangedOwner = owner;
    }
    State* GetCurrentState() const { return _currentState.Get(); }
    // Ask only while there is a current state; T{} otherwise.
    // Kept beside the state: the many asks a frame makes read no state object.
    T GetCurrentStateID() const { return _currentState.Get() ? _currentId : T{}; }
    // Whether `id` names the current state; while it does not, no state is read.
    bool IsCurrent(T id) const { return _currentId == id && _currentState.Get() != nullptr; }
    State* GetPreviousState() const { return _previousState.Get(); }
    // Ask only once a change has left a state; T{} otherwise.
    T GetPreviousStateID() const { return _previousState.Get() ? _previousId : T{}; }
    size_t StateCount() const { return _stateList.size(); }

    // A state that keeps a tick's empty default is not called for it (nor read).
    void Tick() override {
        if (_currentHooks & kTick)
            if (State* s = _currentState.Get()) s->Tick();
    }
    void Tick_Slow() override {
        if (_currentHooks & kTickSlow)
            if (State* s = _currentState.Get()) s->Tick_Slow();
    }
    void Tick_Sec1() override {
        if (_currentHooks & kTickSec1)
            if (State* s = _currentState.Get()) s->Tick_Sec1();
    }
    void Tick_Min1() override {
        if (_currentHooks & kTickMin1)
            if (State* s = _currentState.Get()) s->Tick_Min1();
    }
    void LateTick() override {
        if (_currentHooks & kLateTick)
            if (State* s = _currentState.Get()) s->LateTick();
    }

private:
    struct Entry {
        T first;
        uint8_t hooks;  // the ticks its state declares
        engine::Ref<State> second;
    };
    // In the order the states were added, which is the order walks go in.
    using List = std::vector<Entry>;

    typename List::iterator FindIt(T id) {
        for (auto it = _stateList.begin(); it != _stateList.end(); ++it)
            if (it->first == id) return it;
        return _stateList.end();
    }
    const Entry* Find(T id) const {
        if (const size_t direct = DirectOf(id); direct < kDirect) {
            const uint8_t place = _placeOf[direct];
            return place ? &_stateList[place - 1] : nullptr;
        }
        for (const Entry& entry : _stateList)
            if (entry.first == id) return &entry;
        return nullptr;
    }
    // The ids of a state enumeration are small numbers: those below kDirect are found by
    // their place, without reading the entries before them (a cold line or two each change).
    static constexpr size_t kDirect = 32;
    static size_t DirectOf(T id) {
        if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            const auto v = static_cast<long long>(id);
            if (v >= 0 && v < static_cast<long long>(kDirect)) return static_cast<size_t>(v);
        }
        return kDirect;
    }
    void Place(T id, size_t place) {
        if (const size_t direct = DirectOf(id); direct < kDirect)
            _placeOf[direct] = static_cast<uint8_t>(place);
    }

    // The ticks a state class declares itself (or a class between it and the base does).
    enum : uint8_t { kTick = 1, kTickSlow = 2, kTickSec1 = 4, kTickMin1 = 8, kLateTick = 16, kAllHooks = 31 };
    template <class S>
    static constexpr uint8_t HooksOf() {
        using Default = void (State::*)();
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&S::Tick), Default>) hooks |= kTick;
        if constexpr (!std::is_same_v<decltype(&S::Tick_Slow), Default>) hooks |= kTickSlow;
        if constexpr (!std::is_same_v<decltype(&S::Tick_Sec1), Default>) hooks |= kTickSec1;
        if constexpr (!std::is_same_v<decltype(&S::Tick_Min1), Default>) hooks |= kTickMin1;
        if constexpr (!std::is_same_v<decltype(&S::LateTick), Default>) hooks |= kLateTick;
        return hooks;
    }

    void Changed() {
        if (_onChanged) _onChanged(_onChangedOwner);
    }

    // The current state first: the asks and ticks of a frame read it and nothing else; a
    // change reads the places beside it.
    engine::Ref<State> _currentState;
    T _currentId{};                     // the ids of the current and the previous state, as they were added
    uint8_t _currentHooks = kAllHooks;  // the ticks the current state declares
    std::array<uint8_t, kDirect> _placeOf{};  // a direct id's place in the list, plus one; 0: none
    T _previousId{};
    engine::Ref<State> _previousState;
    List _stateList;
    void (*_onChanged)(void*) = nullptr;
    void* _onChangedOwner = nullptr;
};
