// Delegates: identity of (object, method), snapshot on raise, nested raises, dead targets.
#include <gtest/gtest.h>

#include "platform/Core/Delegate.h"
#include "platform/Core/SceneObjects.h"
#include "support/EngineTest.h"

namespace {

Delegate<int> event;

struct Listener {
    std::vector<int> seen;
    void On(int v) { seen.push_back(v); }
    void Other(int v) { seen.push_back(-v); }
};

TEST(Delegate, AddAndRemoveByObjectAndMethod) {
    event.Clear();
    Listener a, b;
    event.Add(&a, &Listener::On);
    event.Add(&a, &Listener::Other);
    event.Add(&b, &Listener::On);
    event.Remove(&a, &Listener::On);
    event.Remove(&b, &Listener::Other);  // not there: nothing changes
    event.Invoke(3);
    EXPECT_EQ(a.seen, (std::vector<int>{-3}));
    EXPECT_EQ(b.seen, (std::vector<int>{3}));
    EXPECT_EQ(event.count(), 2);
}

struct Reentrant {
    Delegate<>* target = nullptr;
    int depth = 0, calls = 0;
    Reentrant* late = nullptr;
    void Handle() {
        ++calls;
        if (late) target->Add(late, &Reentrant::Handle);  // takes effect next raise
        late = nullptr;
        if (depth++ < 2) target->Invoke();  // nested raise
    }
};

TEST(Delegate, RaiseRunsOverASnapshotAndAllowsNestedRaises) {
    Delegate<> d;
    Reentrant first, second;
    first.target = &d;
    first.late = &second;
    second.target = &d;
    second.depth = 99;
    d.Add(&first, &Reentrant::Handle);
    d.Invoke();
    // first ran three times (outer + two nested); second was added during the outer raise, so
    // the outer snapshot skipped it but each nested raise (a new snapshot) ran it.
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 2);
}

TEST(Delegate, RemovingDuringARaiseStillCallsTheSnapshot) {
    Delegate<> d;
    int calls = 0;
    int key = 0;
    d.Add(&key, [&] {
        ++calls;
        d.Remove(&key);
    });
    d.Add(&calls, [&] { ++calls; });
    d.Invoke();
    d.Invoke();
    EXPECT_EQ(calls, 3);
}

class DelegateObjectTest : public EngineTest {};

struct Handler : Component {
    int calls = 0;
    void On() { ++calls; }
};

TEST_F(DelegateObjectTest, HandlerOfADestroyedObjectIsSkipped) {
    Delegate<> d;
    GameObject* g = GameObject::Create("h");
    auto* h = g->AddComponent<Handler>();
    d.Add(h, &Handler::On);
    d.Invoke();
    EXPECT_EQ(h->calls, 1);
    DestroyImmediate(g);
    d.Invoke();  // would be a use of a dead object
    SUCCEED();
}

}  // namespace
