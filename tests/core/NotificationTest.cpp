/*
 * Checks two ways of calling back: a typed Notification, which runs handlers synchronously with
 * the sender as argument, and an EventList, which reaches its targets through handles, script
 * kinds and method names. The tests record the calls and compare the whole record, so order counts
 * as much as presence. The EventList test runs a frame between destroying a target and invoking
 * the list.
 */
#include <gtest/gtest.h>

#include "platform/EventList.hpp"
#include "platform/Notification.hpp"
#include "tests/support/Recorder.hpp"

struct Sender {};

TEST(NotificationTest, RaisingWithNoHandlersDoesNothing) {
    Notification<Sender> n;
    Sender s;
    n.raise(&s);
    EXPECT_TRUE(n.empty());
}

TEST(NotificationTest, HandlersRunInOrderWithTheSender) {
    Notification<Sender> n;
    Sender s;
    std::vector<int> calls;
    n.add([&](Sender* who, const NoArgs&) { calls.push_back(who == &s ? 1 : -1); });
    n.add([&](Sender*, const NoArgs&) { calls.push_back(2); });
    n.raise(&s);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(NotificationTest, ChangesDuringARaiseTakeEffectAfterIt) {
    Notification<Sender> n;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the first one captures it by reference; the token to
    // remove is assigned after that handler is added.
    Notification<Sender>::Token second = 0;
    n.add([&](Sender*, const NoArgs&) {
        calls.push_back("first");
        n.remove(second);
        n.add([&](Sender*, const NoArgs&) { calls.push_back("added"); });
    });
    second = n.add([&](Sender*, const NoArgs&) { calls.push_back("second"); });
    n.raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Relies on the first add having returned token 1.
    n.remove(1);  // the first handler
    n.raise(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(EventListTest, InvokesInOrderAndSkipsMissingTargets) {
    Journal journal;
    World world;
    SceneObject& a = world.createObject("a");
    SceneObject& b = world.createObject("b");
    Recorder* ra = addRecorder(a, journal, "a");
    addRecorder(b, journal, "b");
    SceneObject& gone = world.createObject("gone");
    addRecorder(gone, journal, "gone");
    SceneObject& switchable = world.createObject("switchable");
    journal.clear();

    EventList list;
    // b is called before a, though a was created first, so the expected journal shows list order,
    // not creation order.
    list.add({b.handle(), &kindOf<Recorder>(), "Ping", {}});
    list.add({gone.handle(), &kindOf<Recorder>(), "Ping", {}});
    list.add({a.handle(), &kindOf<Recorder>(), "Say", std::string("hello")});
    list.add({a.handle(), &kindOf<Recorder>(), "Count", 3});
    // A null kind addresses the object itself rather than a script on it.
    list.add({switchable.handle(), nullptr, "SetActive", false});
    world.destroy(gone);
    frame(world);
    journal.clear();
    list.invoke();
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"b:ping", "a:say hello", "a:count 3"}));
    EXPECT_FALSE(switchable.activeSelf());
    EXPECT_EQ(ra->pings, 0);
}

TEST(EventListTest, EmptyListIsSkipped) {
    EventList list;
    EXPECT_TRUE(list.empty());
    list.invoke();
    EXPECT_TRUE(list.calls().empty());
}
