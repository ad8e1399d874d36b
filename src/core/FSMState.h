#pragma once
// The base of every state: a component on the owner's object, enabled only while current,
// and a bus listener. The base Exit stops the state's routines and unsubscribes it; a derived
// Exit gets that clean-up only by calling FSMState::Exit.
#include <any>
#include <vector>

#include "core/Handler.h"
#include "core/IGameTick.h"
#include "engine/scene/Component.h"

template <class T>
class FSMSystem;

using FSMParams = std::vector<std::any>;

template <class T>
class FSMState : public engine::Component, public ObserverSystem::Listener, public IGameTick {
public:
    void Init(FSMSystem<T>* fsm, T ID) {
        _id = ID;
        _fsm = fsm;
        OnInited();
    }
    T Id() const { return _id; }

    virtual void OnInited() {}
    virtual void Enter(const FSMParams& parameters) { (void)parameters; }
    virtual void Exit() {
        StopAllRoutines();
        ObserverSystem::Handler::RemoveListner(this);
    }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override { (void)msg; }
    void Tick() override {}
    void Tick_Slow() override {}
    void Tick_Sec1() override {}
    void Tick_Min1() override {}
    void LateTick() override {}

protected:
    FSMSystem<T>* pFsm() const { return _fsm; }

private:
    T _id{};
    FSMSystem<T>* _fsm = nullptr;
};
