// The observed list: which event every operation raises, how often and after what; failures that
// raise nothing; copies without handlers; scene data holding only the elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Helper/ObservedList.h"

namespace {

// Records every event as text, with the list's size at the moment it was raised.
struct Recorder {
    // Both handlers capture this and are registered under it, so a recorder has to stay in place
    // while its list is edited. It is declared after the list in each test and is thus destroyed
    // first.
    explicit Recorder(ObservedList<int>& list) : list_(list) {
        list.Changed.Add(this, [this](int index) {
            events.push_back("Changed(" + std::to_string(index) + ")@" +
                             std::to_string(list_.Count()));
        });
        list.Updated.Add(this,
                         [this] { events.push_back("Updated@" + std::to_string(list_.Count())); });
    }
    // Hands over the events so far and leaves an empty record, so each check sees only what
    // happened since the last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;

private:
    // Held by reference so that the size is read when an event is raised. That size tells whether
    // the event came after the edit or before it.
    ObservedList<int>& list_;
};

using Events = std::vector<std::string>;

TEST(ObservedListTest, EveryEditRaisesItsEventOnceAfterTheEdit) {
    ObservedList<int> list;
    Recorder r(list);
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<int> after;
        Events events;
    };
    // The cases form one sequence on a single list: the content after one is the starting point of
    // the next, so a case cannot be moved or dropped without adjusting those that follow.
    const std::vector<Case> cases = {
        {"Add", [&] { list.Add(4); }, {4}, {"Updated@1"}},
        {"AddRange",
         [&] {
             // Three elements are added, but the event comes once, when all are in and the size is
             // 4.
             list.AddRange(std::vector<int>{5, 6, 5});
         },
         {4, 5, 6, 5},
         {"Updated@4"}},
        {"Insert", [&] { list.Insert(0, 9); }, {9, 4, 5, 6, 5}, {"Updated@5"}},
        {"Insert at the end", [&] { list.Insert(5, 1); }, {9, 4, 5, 6, 5, 1}, {"Updated@6"}},
        {"InsertRange",
         [&] {
             // The new elements go in front of index 2, and what stood there moves back by two.
             list.InsertRange(2, std::vector<int>{7, 8});
         },
         {9, 4, 7, 8, 5, 6, 5, 1},
         {"Updated@8"}},
        {"Remove takes the first equal",
         [&] { list.Remove(5); },
         {9, 4, 7, 8, 6, 5, 1},
         {"Updated@7"}},
        {"Remove of a missing element",
         [&] { list.Remove(42); },
         {9, 4, 7, 8, 6, 5, 1},
         {"Updated@7"}},
        {"RemoveRange", [&] { list.RemoveRange(1, 2); }, {9, 8, 6, 5, 1}, {"Updated@5"}},
        {"RemoveRange of nothing", [&] { list.RemoveRange(5, 0); }, {9, 8, 6, 5, 1}, {"Updated@5"}},
        {"RemoveAll",
         [&] { list.RemoveAll([](const int& v) { return v % 2 == 1; }); },
         {8, 6},
         {"Updated@2"}},
        {"RemoveAll matching none",
         [&] { list.RemoveAll([](const int& v) { return v > 100; }); },
         {8, 6},
         {"Updated@2"}},
        {"index write", [&] { list.Set(1, 3); }, {8, 3}, {"Changed(1)@2"}},
        {"index read", [&] { EXPECT_EQ(list[0], 8); }, {8, 3}, {}},
        {"plain operations",
         [&] {
             // items() gives the underlying vector, so sorting through it changes the order
             // without raising an event.
             std::sort(list.items().begin(), list.items().end());
             EXPECT_TRUE(list.Contains(8));
             EXPECT_EQ(list.IndexOf(8), 1);
         },
         {3, 8},
         {}},
        {"Clear", [&] { list.Clear(); }, {}, {"Updated@0"}},
        {"Clear of an empty list", [&] { list.Clear(); }, {}, {"Updated@0"}},
    };
    for (const Case& c : cases) {
        c.edit();
        EXPECT_EQ(list.items(), c.after) << c.what;
        // Taking the events after each case also resets the recorder for the next.
        EXPECT_EQ(r.Take(), c.events) << c.what;
    }
}

TEST(ObservedListTest, EditsOutsideTheListFailBeforeTheirEvent) {
    ObservedList<int> list{1, 2, 3};
    Recorder r(list);
    // Valid indices are 0 to 2, so 3 is the first one past the end for reading and writing.
    EXPECT_THROW(list.Set(3, 0), std::out_of_range);
    EXPECT_THROW(list.Set(-1, 0), std::out_of_range);
    EXPECT_THROW(list[3], std::out_of_range);
    // Inserting at 3 would be allowed, as that appends; 4 is the first position that leaves a gap.
    EXPECT_THROW(list.Insert(4, 0), std::out_of_range);
    EXPECT_THROW(list.Insert(-1, 0), std::out_of_range);
    EXPECT_THROW(list.InsertRange(4, std::vector<int>{1}), std::out_of_range);
    // The start is valid, but two elements from index 2 would end at 4, beyond the size of 3.
    EXPECT_THROW(list.RemoveRange(2, 2), std::out_of_range);
    EXPECT_THROW(list.RemoveRange(-1, 1), std::out_of_range);
    EXPECT_THROW(list.RemoveRange(0, -1), std::out_of_range);
    // A rejected edit must leave no trace: the elements are as before and no handler has run.
    EXPECT_EQ(list.items(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(r.events.empty());
}

TEST(ObservedListTest, WorksWithoutSubscribersAndHandlersRunInTheOrderAdded) {
    ObservedList<std::string> quiet;
    // With no handler registered, raising an event does nothing and the edits work as usual.
    quiet.Add("a");
    quiet.Set(0, "b");
    quiet.Clear();
    EXPECT_EQ(quiet.Count(), 0);

    ObservedList<int> list;
    std::string order;
    // Only the addresses of these two matter, as keys for adding and removing handlers.
    int first = 0, second = 0;
    list.Updated.Add(&first, [&] { order += "1"; });
    list.Updated.Add(&second, [&] { order += "2"; });
    list.Add(1);
    list.Updated.Remove(&first);
    list.Add(2);
    // The first Add runs both handlers and gives "12"; after the first is removed, the second Add
    // appends just "2".
    EXPECT_EQ(order, "122");
}

TEST(ObservedListTest, AListMayAddItselfAndCopiesLeaveTheHandlersBehind) {
    ObservedList<int> list{1, 2};
    Recorder r(list);
    // The argument is the list's own storage, which may move while it grows, so the elements have
    // to be secured first. The content becomes 1, 2, 1, 2, and the next line puts all four of
    // these behind the first element.
    list.AddRange(list.items());
    list.InsertRange(1, list.items());
    EXPECT_EQ(list.items(), (std::vector<int>{1, 1, 2, 1, 2, 2, 1, 2}));
    // Drops the events of the two edits above, so the emptiness check below concerns the copy
    // alone.
    r.Take();

    ObservedList<int> copy = list;
    // The copy has no handlers, so the recorder of the original hears nothing, and the original
    // keeps its 8 elements.
    copy.Add(5);
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(copy.Count(), 9);
    EXPECT_EQ(list.Count(), 8);
}

TEST(ObservedListTest, SceneDataHoldsTheElementsOnly) {
    ObservedList<int> list{3, 1};
    WriteContext write;
    EXPECT_EQ(Serializer<ObservedList<int>>::Write(list, write), nlohmann::json::parse("[3,1]"));
    // Attached before the read, so an event raised by loading would be recorded.
    Recorder r(list);
    ReadContext read;
    Serializer<ObservedList<int>>::Read(nlohmann::json::parse("[7,8,9]"), list, read);
    // Reading replaces the old elements 3 and 1 instead of appending to them.
    EXPECT_EQ(list.items(), (std::vector<int>{7, 8, 9}));
    EXPECT_TRUE(r.events.empty()) << "loading is not an edit";
}

}  // namespace
