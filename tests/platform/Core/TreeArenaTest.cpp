// A parsed file's tree in memory of its own: where blocks go, and what happens after Release.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/Core/TreeArena.h"

namespace {

using platform::TreeArena;

// The address sanitizer keeps new to itself: the arena is then inactive by design.
#define SKIP_WITHOUT_ARENA(arena) \
    if (!(arena).active()) GTEST_SKIP() << "no arena in this build"

const char* const kText =
    R"({"name": "a name well past the short-string buffer", "points": [[1, 2], [3, 4]],
        "children": [{"name": "child", "tags": ["one", "two", "three"]}]})";

TEST(TreeArenaTest, ATreeParsedWhileFillingLivesInTheArenaReadsAlikeAndGoesWhole) {
    const nlohmann::json fromHeap = nlohmann::json::parse(kText);
    TreeArena arena;
    SKIP_WITHOUT_ARENA(arena);
    nlohmann::json tree;
    {
        TreeArena::Fill fill(arena);
        tree = nlohmann::json::parse(kText);
    }
    EXPECT_EQ(tree, fromHeap);
    EXPECT_TRUE(TreeArena::Owns(tree["name"].get_ref<const std::string&>().data()));
    EXPECT_TRUE(TreeArena::Owns(&tree["children"][0]["tags"][2]));
    EXPECT_FALSE(TreeArena::Owns(&fromHeap["children"][0]["tags"][2]));
    EXPECT_GT(arena.bytesUsed(), 0u);

    // Copies made after the fill are the heap's, and outlive the arena.
    nlohmann::json copy = tree["children"];
    EXPECT_FALSE(TreeArena::Owns(&copy[0]));
    tree = nullptr;
    arena.Release();
    EXPECT_EQ(arena.bytesUsed(), 0u);
    EXPECT_FALSE(arena.active());
    EXPECT_EQ(copy, fromHeap["children"]);

    TreeArena next;
    EXPECT_TRUE(next.active()) << "a released arena hands the region on";
}

TEST(TreeArenaTest, OnlyTheFillingThreadWhileItFillsAndOnlyOneArenaAtATimeUseIt) {
    TreeArena arena;
    SKIP_WITHOUT_ARENA(arena);
    auto before = std::make_unique<int>(1);
    std::unique_ptr<int> other, inner, inside;
    {
        TreeArena::Fill fill(arena);
        std::thread([&] { other = std::make_unique<int>(2); }).join();
        {
            TreeArena second;  // another tree read while this one lives: from the heap
            EXPECT_FALSE(second.active());
            TreeArena::Fill nested(second);
            inner = std::make_unique<int>(3);
        }
        inside = std::make_unique<int>(4);
    }
    auto after = std::make_unique<int>(5);
    EXPECT_FALSE(TreeArena::Owns(before.get()));
    EXPECT_FALSE(TreeArena::Owns(other.get()));
    EXPECT_FALSE(TreeArena::Owns(inner.get()));
    EXPECT_TRUE(TreeArena::Owns(inside.get()));
    EXPECT_FALSE(TreeArena::Owns(after.get()));

    // A block larger than the region comes from the heap (its pages are never touched here).
    std::unique_ptr<char[]> huge;
    {
        TreeArena::Fill fill(arena);
        huge.reset(new char[std::size_t{1} << 30]);
    }
    EXPECT_FALSE(TreeArena::Owns(huge.get()));
    inside.reset();  // deleting an arena block leaves it to the arena
}

TEST(TreeArenaTest, ABlockTouchedAfterReleaseStopsTheProgram) {
    {
        TreeArena probe;
        SKIP_WITHOUT_ARENA(probe);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TreeArena arena;
            volatile int* block;
            {
                TreeArena::Fill fill(arena);
                block = new int(7);
            }
            arena.Release();
            *block = 8;
            std::exit(0);
        },
        testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
