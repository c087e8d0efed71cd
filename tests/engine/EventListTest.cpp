#include <gtest/gtest.h>

#include "engine/base/EventList.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

class Listener : public engine::Behaviour {
  public:
    int heard = 0;
};

// A class-level list, as game classes keep them: it outlives every scene.
engine::EventList<int>& Announcements() {
    static engine::EventList<int> list;
    return list;
}

TEST(EventList, CallbacksOfObjectsFromAnEarlierSceneAreSkippedAndDropped) {
    TestWorld t;
    Listener* first = nullptr;
    t.world.RegisterScene(1, [&](engine::World& w) {
        first = &w.CreateObject("listener").AddBehaviour<Listener>();
        Listener* self = first;
        Announcements().Add(self, [self](int v) { self->heard += v; });
    });
    t.world.LoadSceneNow(1);
    Announcements().Add([](int) {});  // unowned: stays
    Announcements().Invoke(2);
    EXPECT_EQ(first->heard, 2);

    t.world.LoadSceneNow(1);  // the old listener is freed (asan proves it is not touched)
    Announcements().Invoke(3);
    EXPECT_EQ(first->heard, 3) << "the new scene's listener";
    EXPECT_EQ(Announcements().Count(), 2u);
    Announcements().Clear();
}

TEST(Callback, OwnedCallbackReadsAsNoneOnceItsOwnerIsGone) {
    TestWorld t;
    Listener& l = t.Create("l").AddBehaviour<Listener>();
    engine::Callback<> cb{&l, [&l] { ++l.heard; }};
    cb();
    EXPECT_EQ(l.heard, 1);
    engine::Destroy(l.GetObject());
    EXPECT_FALSE(cb);
    cb();  // does nothing
}

}  // namespace
