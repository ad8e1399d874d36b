/*
 * Tests the event bus, where Handler keeps an ordered listener list per event type and Broadcast
 * works through a snapshot of that list held in a slot. Nested broadcasts take further slots.
 * Subscribing, unsubscribing or destroying a listener also changes the running snapshots of its
 * type, so a change made inside OnEvent takes effect in the same delivery; ClearListener is the
 * exception and lets running deliveries finish. The tests script such changes through a listener's
 * action and compare a shared trace with the expected order of calls.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/Msg.h"
#include "fixtures/CleanWorld.h"

using namespace ObserverSystem;

namespace {

// Writes "<name>" to a shared trace on every delivery, then runs its action.
class Rec : public Listener {
public:
    // Keeps a reference to the trace, so the trace must outlive the listener.
    Rec(std::string name, std::vector<std::string>& trace) : _name(std::move(name)), _trace(trace) {}
    void OnEvent(const Msg::Base& msg) override {
        // Written before the action runs. In nested broadcasts the outer name therefore comes
        // first, and an action that throws still leaves its name.
        _trace.push_back(_name);
        ++calls;
        last = msg._type;
        if (action) action(msg);
    }
    std::function<void(const Msg::Base&)> action;
    int calls = 0;
    EType last = EType::None;

private:
    std::string _name;
    std::vector<std::string>& _trace;
};

// Destroys itself in its own delivery, touching nothing of itself afterwards
// (a Rec action cannot: the running std::function would die inside its call).
class SelfDestroying : public Listener {
public:
    // Takes the very pointer that will own this object, by reference, so that OnEvent can reset
    // it. That pointer must outlive the object.
    SelfDestroying(std::unique_ptr<SelfDestroying>& owner, std::vector<std::string>& trace)
        : _owner(owner), _trace(trace) {}
    void OnEvent(const Msg::Base&) override {
        _trace.push_back("self");
        // The member _owner dies with the object during reset(), so the owner is reached through a
        // local reference.
        auto& owner = _owner;
        owner.reset();
    }

private:
    std::unique_ptr<SelfDestroying>& _owner;
    std::vector<std::string>& _trace;
};

class EventBus : public testing_support::CleanWorld {
protected:
    Rec& Make(const std::string& name) {
        // Each Rec has its own allocation, so the returned reference and the address known to
        // Handler stay valid when the vector grows.
        _recs.push_back(std::make_unique<Rec>(name, trace));
        return *_recs.back();
    }
    // Declared before _recs: members are destroyed in reverse order, so the trace is still there
    // while the listeners go.
    std::vector<std::string> trace;
    std::vector<std::unique_ptr<Rec>> _recs;
};

using V = std::vector<std::string>;

TEST_F(EventBus, DeliversInSubscriptionOrderToItsTypeOnlyAndOncePerListener) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    Handler::RegListner(&a, EType::OnLogin);
    Handler::RegListner(&b, EType::OnLogin);
    Handler::RegListner(&a, EType::OnLogin);  // repeated: ignored
    Handler::RegListner(&c, EType::OnDisconnect);

    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(trace, (V{"a", "b"}));

    // Leaving and coming back moves a listener to the end.
    Handler::RemoveListner(&a, EType::OnLogin);
    Handler::RegListner(&a, EType::OnLogin);
    trace.clear();
    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(trace, (V{"b", "a"}));
    EXPECT_EQ(c.calls, 0);

    // A type nobody ever subscribed to reaches nobody and leaves no list behind.
    Handler::Broadcast(Msg::OnChangeDay());
    // Broadcast looks the list up without creating one; only a subscription does that.
    EXPECT_FALSE(Handler::HasList(EType::OnChangeDay));
}

TEST_F(EventBus, SubscribingDuringADeliveryJoinsItAtTheEnd) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& late = Make("late");
    auto& other = Make("other");
    // Runs while the delivery is at its first listener. The newcomer "late" is appended to the
    // running snapshot as well as to the list, so it is called after b.
    a.action = [&](const Msg::Base&) {
        Handler::RegListner(&late, EType::OnLogin);
        Handler::RegListner(&other, EType::OnDisconnect);  // another type: not part of this delivery
    };
    Handler::RegListner(&a, EType::OnLogin);
    Handler::RegListner(&b, EType::OnLogin);

    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(trace, (V{"a", "b", "late"}));
    EXPECT_EQ(other.calls, 0);
}

TEST_F(EventBus, UnsubscribingDuringADeliveryNeverSkipsTheNextListener) {
    // Each case changes the subscriptions while b is being called, with a already done and c and d
    // still to come. Removing an entry shifts the later ones, so the running position must move
    // back when the entry was at or before it, or c would be skipped.
    struct Case {
        const char* what;
        std::function<void(Rec& a, Rec& b, Rec& c, Rec& d)> duringB;
        V expected;
    };
    const std::vector<Case> cases = {
        {"b removes itself",
         [](Rec&, Rec& b, Rec&, Rec&) { Handler::RemoveListner(&b, EType::OnLogin); },
         {"a", "b", "c", "d"}},
        {"b removes itself from every type",
         [](Rec&, Rec& b, Rec&, Rec&) { Handler::RemoveListner(&b); },
         {"a", "b", "c", "d"}},
        {"b removes c before its turn",
         [](Rec&, Rec&, Rec& c, Rec&) { Handler::RemoveListner(&c, EType::OnLogin); },
         {"a", "b", "d"}},
        {"b removes a, already called",
         [](Rec& a, Rec&, Rec&, Rec&) { Handler::RemoveListner(&a); },
         {"a", "b", "c", "d"}},
        {"b leaves and comes back",
         [](Rec&, Rec& b, Rec&, Rec&) {
             // Coming back counts as a new subscription at the end, so b is called a second time
             // after d.
             Handler::RemoveListner(&b, EType::OnLogin);
             Handler::RegListner(&b, EType::OnLogin);
         },
         {"a", "b", "c", "d", "b"}},
        {"b removes a listener that is not subscribed",
         [](Rec&, Rec&, Rec&, Rec&) {
             // The stranger has its own trace and was never subscribed. Removing it, and
             // destroying it at the end of this block, must leave the running delivery as it is.
             V elsewhere;
             Rec stranger("x", elsewhere);
             Handler::RemoveListner(&stranger, EType::OnLogin);
         },
         {"a", "b", "c", "d"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // The listeners of earlier cases are still alive in _recs, and their actions refer to
        // locals of a finished loop pass, so they must be unsubscribed before the next broadcast.
        Handler::ClearListener();
        trace.clear();
        auto& a = Make("a");
        auto& b = Make("b");
        auto& c = Make("c");
        auto& d = Make("d");
        // Without this flag the case where b leaves and comes back would never end, since each
        // call of b would queue another.
        bool once = false;
        b.action = [&](const Msg::Base&) {
            if (once) return;
            once = true;
            tc.duringB(a, b, c, d);
        };
        for (Rec* r : {&a, &b, &c, &d}) Handler::RegListner(r, EType::OnLogin);
        Handler::Broadcast(Msg::OnLogin());
        EXPECT_EQ(trace, tc.expected);
    }
}

TEST_F(EventBus, NestedBroadcastOfTheSameTypeCompletesFirstAndSeesNewSubscribers) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& joiner = Make("j");
    int depth = 0;
    a.action = [&](const Msg::Base&) {
        // Only the first call of a broadcasts again; later calls stop here, which limits the
        // nesting to two levels.
        if (depth++ > 0) return;
        trace.push_back("[");
        Handler::Broadcast(Msg::OnLogin());
        trace.push_back("]");
    };
    b.action = [&](const Msg::Base&) {
        // Joins during the inner delivery: reached by the inner and by the outer one.
        Handler::RegListner(&joiner, EType::OnLogin);
    };
    Handler::RegListner(&a, EType::OnLogin);
    Handler::RegListner(&b, EType::OnLogin);

    Handler::Broadcast(Msg::OnLogin());
    // The inner delivery runs a and b, and b adds j to both running snapshots. The inner one then
    // calls j and ends, and the outer one goes on with b and j. The second subscription of j, made
    // by the outer b, is a repeat and changes nothing.
    EXPECT_EQ(trace, (V{"a", "[", "a", "b", "j", "]", "b", "j"}));
}

TEST_F(EventBus, SixNestedBroadcastsGrowTheSlotsFromFiveToTen) {
    auto& r = Make("r");
    int depth = 0;
    r.action = [&](const Msg::Base&) {
        // The counter reaches 1 to 5 on the calls that broadcast again and 6 on the last, so six
        // deliveries are open at once and the sixth finds all five slots taken.
        if (++depth < 6) Handler::Broadcast(Msg::OnChangeDay());
    };
    Handler::RegListner(&r, EType::OnChangeDay);
    Handler::Init();
    EXPECT_EQ(Handler::SlotCount(), 5);

    Handler::Broadcast(Msg::OnChangeDay());
    EXPECT_EQ(r.calls, 6);
    EXPECT_EQ(Handler::SlotCount(), 10);
    // Every slot must be free again after the outermost delivery ends, including those added while
    // others were running.
    for (int i = 0; i < Handler::SlotCount(); ++i) EXPECT_EQ(Handler::Slot(i)._type, EType::None) << i;

    // Nests six deep once more to show that the ten slots are reused and do not grow again.
    depth = 0;
    Handler::Broadcast(Msg::OnChangeDay());
    EXPECT_EQ(Handler::SlotCount(), 10);
}

TEST_F(EventBus, SnapshotsGrowWithoutLosingAnEntry) {
    // 150 subscribers do not fit the 100 entries of a fresh slot: it is replaced by 300.
    std::vector<std::unique_ptr<Rec>> many;
    for (int i = 0; i < 150; ++i) {
        many.push_back(std::make_unique<Rec>(std::to_string(i), trace));
        Handler::RegListner(many.back().get(), EType::OnRebirth);
    }
    Handler::Broadcast(Msg::OnRebirth());
    EXPECT_EQ(trace.size(), 150u);
    EXPECT_EQ(Handler::Slot(0)._listeners.size(), 300u);

    // 99 subscribers leave one free entry in a 100-entry snapshot (slot 1 is fresh); a joiner
    // during the delivery replaces it with 99 + 5 entries and everyone is still called.
    Handler::ClearListener();
    trace.clear();
    auto& joiner = Make("joiner");
    bool joined = false;
    many.clear();
    for (int i = 0; i < 99; ++i) {
        many.push_back(std::make_unique<Rec>(std::to_string(i), trace));
        Handler::RegListner(many.back().get(), EType::OnEndStage);
    }
    // This outer delivery occupies slot 0, which has already grown to 300 entries. The inner one
    // is thereby forced into slot 1, which still has its first 100.
    auto& first = Make("outer");
    first.action = [&](const Msg::Base&) { Handler::Broadcast(Msg::OnEndStage()); };
    Handler::RegListner(&first, EType::OnRebirth);
    // Acts on the eleventh of the 99 calls, so the snapshot is replaced in mid-delivery and 88
    // listeners are still to be called from the new one.
    many[10]->action = [&](const Msg::Base&) {
        if (joined) return;
        joined = true;
        EXPECT_EQ(Handler::Slot(1)._listeners.size(), 100u);
        Handler::RegListner(&joiner, EType::OnEndStage);
        EXPECT_EQ(Handler::Slot(1)._listeners.size(), 104u);
    };
    Handler::Broadcast(Msg::OnRebirth());
    // One call of "outer", 99 numbered listeners and the joiner make 101. The numbered names start
    // at index 1, hence the offset below.
    ASSERT_EQ(trace.size(), 101u);
    for (int i = 0; i < 99; ++i) EXPECT_EQ(trace[static_cast<size_t>(i) + 1], std::to_string(i));
    EXPECT_EQ(trace.back(), "joiner");
}

TEST_F(EventBus, ATypeWhoseSubscribersAllLeftKeepsItsEmptyList) {
    auto& a = Make("a");
    Handler::RegListner(&a, EType::OnLogin);
    Handler::Broadcast(Msg::OnLogin());
    // The count stays in the slot after the delivery has ended, so it shows how many listeners the
    // last snapshot held.
    EXPECT_EQ(Handler::Slot(0)._iistenerMax, 1);

    Handler::RemoveListner(&a, EType::OnLogin);
    // An emptied list is kept, unlike that of a type nobody ever subscribed to, so HasList does
    // not mean that someone is listening.
    EXPECT_TRUE(Handler::HasList(EType::OnLogin));
    Handler::Broadcast(Msg::OnLogin());  // takes slot 0 for nobody and frees it
    EXPECT_EQ(Handler::Slot(0)._iistenerMax, 0);
    EXPECT_EQ(Handler::Slot(0)._type, EType::None);
    EXPECT_EQ(a.calls, 1);
}

TEST_F(EventBus, AThrowingListenerIsLoggedOnceAndTheRestAreCalled) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    // The exception is caught around the single call, so only the rest of b's work is lost: c
    // still runs and Broadcast returns normally.
    b.action = [](const Msg::Base&) { throw std::runtime_error("boom"); };
    for (Rec* r : {&a, &b, &c}) Handler::RegListner(r, EType::OnRebirth);

    EXPECT_NO_THROW(Handler::Broadcast(Msg::OnRebirth()));
    EXPECT_EQ(trace, (V{"a", "b", "c"}));
    EXPECT_EQ(Log().Count(engine::log::Level::Exception), 1u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Exception, "boom"));
}

TEST_F(EventBus, ClearListenerInsideADeliveryLetsItFinishThenNobodyIsReached) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    // Clearing empties the lists of all types but not the running snapshot, so b and c still get
    // this event and nothing after it.
    a.action = [](const Msg::Base&) { Handler::ClearListener(); };
    for (Rec* r : {&a, &b, &c}) Handler::RegListner(r, EType::OnLogin);
    Handler::RegListner(&c, EType::OnDisconnect);

    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(trace, (V{"a", "b", "c"}));
    trace.clear();
    Handler::Broadcast(Msg::OnLogin());
    Handler::Broadcast(Msg::OnDisconnect());
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventBus, AfterClearListenerARunningDeliveryKeepsItsSlotAndDropsDeadListeners) {
    // The cleared delivery still holds b, c and d; b subscribes a newcomer and broadcasts (which
    // must not take the running slot), then destroys c, which must not be called afterwards.
    auto& a = Make("a");
    auto& b = Make("b");
    auto& newcomer = Make("n");
    // Held outside _recs so that it can be destroyed in the middle of the delivery.
    auto c = std::make_unique<Rec>("c", trace);
    auto& d = Make("d");
    a.action = [](const Msg::Base&) { Handler::ClearListener(); };
    b.action = [&](const Msg::Base&) {
        // The lists are empty after the clear, so the nested broadcast reaches only the newcomer.
        // It does not join the cleared delivery, or a second "n" would follow "d".
        Handler::RegListner(&newcomer, EType::OnLogin);
        Handler::Broadcast(Msg::OnLogin());
        // No list names c any more, only the running snapshot does. Its destruction must still
        // remove it there, or the delivery would call a dead object.
        c.reset();
    };
    Handler::RegListner(&a, EType::OnLogin);
    Handler::RegListner(&b, EType::OnLogin);
    Handler::RegListner(c.get(), EType::OnLogin);
    Handler::RegListner(&d, EType::OnLogin);

    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(trace, (V{"a", "b", "n", "d"}));
}

TEST_F(EventBus, ADestroyedListenerLeavesEveryListAndRunningDelivery) {
    auto& a = Make("a");
    auto b = std::make_unique<Rec>("b", trace);
    auto& c = Make("c");
    // Destroys b while it is next in line. It is subscribed to two types, and both lists must let
    // go of it without a RemoveListner call.
    a.action = [&](const Msg::Base&) { b.reset(); };
    Handler::RegListner(&a, EType::OnLogin);
    Handler::RegListner(b.get(), EType::OnLogin);
    Handler::RegListner(b.get(), EType::OnDisconnect);
    Handler::RegListner(&c, EType::OnLogin);

    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(trace, (V{"a", "c"}));
    EXPECT_TRUE(Handler::Listeners(EType::OnDisconnect)->empty());

    // A listener that destroys itself mid-delivery does not disturb the rest either.
    trace.clear();
    a.action = nullptr;
    Handler::ClearListener();
    std::unique_ptr<SelfDestroying> self;
    // The constructor gets a reference to self while it is still null. That works because it only
    // stores the reference; the pointer is filled before the broadcast.
    self = std::make_unique<SelfDestroying>(self, trace);
    Handler::RegListner(self.get(), EType::OnLogin);
    Handler::RegListner(&a, EType::OnLogin);
    Handler::Broadcast(Msg::OnLogin());
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(trace, (V{"self", "a"}));
    EXPECT_EQ(Handler::Listeners(EType::OnLogin)->size(), 1u);
}

TEST_F(EventBus, UnknownEventTypesAreRefusedWithAnError) {
    auto& a = Make("a");
    Handler::RegListner(&a, EType::Max);
    // A negative number is as far outside the known types as Max and must not be used as an index.
    Handler::RegListner(&a, static_cast<EType>(-3));
    Handler::Broadcast(Msg::Base(EType::Max));
    // Two refused subscriptions and one refused broadcast log one error each.
    EXPECT_EQ(Log().Count(engine::log::Level::Error), 3u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "Max"));
    EXPECT_EQ(a.calls, 0);
}

}  // namespace
