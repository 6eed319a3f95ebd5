// Object pool: preload, hand-out by name, growth without a cap and taking copies out.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Components/Helper/ObjectPool.h"
#include "platform/Core/SceneObjects.h"
#include "support/EngineTest.h"

namespace {

// Drives ObjectPool through live scene objects and checks its list, its count and the objects it
// returns. Template makes an inactive object to copy, and MakePool hands such templates to a pool
// that preloads on activation, so a test starts with 20 copies per template, or with none when
// autoPreload is off. Copies stand in the list in template order, and a copy is free while it is
// inactive. Pool leaves the copy it returns inactive, so a test has to call SetActive(true) to
// take it. The expected indices and counts follow from these rules.
class ObjectPoolTest : public EngineTest {
protected:
    // A pool over the given templates; its object is activated last so that its creation sees
    // the fields.
    ObjectPool* MakePool(std::vector<GameObject*> templates, bool autoPreload = true) {
        GameObject* g = GameObject::Create("Pool");
        g->SetActive(false);
        auto* pool = g->AddComponent<ObjectPool>();
        for (GameObject* t : templates) pool->prefabs.emplace_back(t);
        pool->autoPreload = autoPreload;
        g->SetActive(true);
        return pool;
    }
    GameObject* Template(const std::string& name) {
        GameObject* t = GameObject::Create(name);
        t->SetActive(false);
        return t;
    }
};

// The list is grouped by template: indices 0 to 19 hold Pop, 20 to 39 hold Spark. The names must
// equal the template's exactly because later searches match on them; a suffix added while copying
// would keep a copy from being found.
TEST_F(ObjectPoolTest, PreloadsTwentyInactiveChildrenPerTemplateNamedExactlyLikeIt) {
    ObjectPool* pool = MakePool({Template("Pop"), Template("Spark")});
    ASSERT_EQ(pool->count, 40);
    ASSERT_EQ(pool->transform()->childCount(), 40);
    for (int i = 0; i < 40; ++i) {
        GameObject* copy = pool->list[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(copy->name(), i < 20 ? "Pop" : "Spark") << i;
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), pool->transform());
    }
}

TEST_F(ObjectPoolTest, HandsOutTheSameFreeCopyUntilItIsActivated) {
    GameObject* spark = Template("Spark");
    ObjectPool* pool = MakePool({Template("Pop"), spark});
    // Indices 0 to 19 are Pop copies, so the search for Spark first succeeds at index 20. Being
    // returned does not reserve the copy, which is why the call by template index 1 gets the same
    // object.
    GameObject* first = pool->Pool(spark);
    EXPECT_EQ(first, pool->list[20].get()) << "the first free copy with the name";
    EXPECT_EQ(pool->Pool(1), first);
    first->SetActive(true);
    GameObject* second = pool->Pool(spark);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->name(), "Spark");
    first->SetActive(false);
    EXPECT_EQ(pool->Pool(spark), first) << "a copy that deactivated itself is free again";
}

TEST_F(ObjectPoolTest, GrowsPastThePreloadWithoutACap) {
    GameObject* pop = Template("Pop");
    ObjectPool* pool = MakePool({pop});
    // Activating each copy before the next call uses up all 20 preloaded ones; without it the loop
    // would get the first copy 20 times.
    for (int i = 0; i < 20; ++i) pool->Pool(pop)->SetActive(true);
    GameObject* extra = pool->Pool(pop);
    EXPECT_EQ(pool->count, 21);
    EXPECT_EQ(extra, pool->list.back().get());
    EXPECT_FALSE(extra->activeSelf());
    // The extra copy is still inactive and is handed out first, so 30 calls make 29 new copies: 21
    // + 29 = 50.
    for (int i = 0; i < 30; ++i) pool->Pool(pop)->SetActive(true);
    EXPECT_EQ(pool->count, 50);
}

TEST_F(ObjectPoolTest, MatchesByNameSoEqualNamesShareAndRenamedCopiesDropOut) {
    GameObject* a = Template("Pop");
    GameObject* b = Template("Pop");
    ObjectPool* pool = MakePool({a, b});
    // Indices 0 to 19 were copied from a and 20 to 39 from b, yet the search starts at the front
    // and compares names, not the template a copy came from.
    EXPECT_EQ(pool->Pool(b), pool->list[0].get()) << "b gets a's first copy";
    pool->list[0]->setName("Renamed");
    EXPECT_EQ(pool->Pool(a), pool->list[1].get());
}

TEST_F(ObjectPoolTest, SkipsCopiesDestroyedByOthers) {
    GameObject* pop = Template("Pop");
    ObjectPool* pool = MakePool({pop});
    pool->noOfPreloadObjects = 1;
    // Activation already made 20 copies. The count of 1 afterwards shows that PreloadObjects
    // starts the list afresh instead of adding to it.
    pool->PreloadObjects();
    ASSERT_EQ(pool->count, 1);
    // The object dies without the pool being told, so entry 0 now refers to a dead object. The
    // next search has to pass over it before reading its name or state.
    DestroyImmediate(pool->list[0].TryGet());
    GameObject* fresh = pool->Pool(pop);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool->count, 2) << "the dead entry stays";
}

TEST_F(ObjectPoolTest, RemoveDestroyObjectAndDestroyObjectsTakeCopiesOut) {
    GameObject* pop = Template("Pop");
    ObjectPool* pool = MakePool({pop});
    GameObject* removed = pool->list[0].get();
    // Remove takes the copy out of the list but leaves the object alive; it is inactive and still
    // named Pop, so only its absence from the list keeps Pool from returning it.
    pool->Remove(removed);
    EXPECT_EQ(pool->count, 19);
    EXPECT_TRUE(removed->IsAlive());
    EXPECT_NE(pool->Pool(pop), removed);

    GameObject* destroyed = pool->list[0].get();
    // The reference tests false once its object is gone. The count drops at once, while the
    // object's end is checked after a frame has run.
    Ref<GameObject> watch(destroyed);
    pool->DestroyObject(destroyed);
    EXPECT_EQ(pool->count, 18);
    Step();
    EXPECT_FALSE(watch);

    pool->Remove(GameObject::Create("stranger"));
    EXPECT_EQ(pool->count, 18);

    pool->DestroyObjects();
    EXPECT_EQ(pool->count, 0);
    EXPECT_TRUE(pool->list.empty());
    // Emptying the list leaves the templates in place, so the pool can go on making copies.
    pool->Pool(pop);
    EXPECT_EQ(pool->count, 1);
}

TEST_F(ObjectPoolTest, PreloadAddsCopiesOfOneTemplateEvenWithFreeOnesThere) {
    GameObject* pop = Template("Pop");
    GameObject* spark = Template("Spark");
    ObjectPool* pool = MakePool({pop, spark});
    GameObject* free = pool->Pool(spark);
    // Adds three copies of template 1 behind the 40 that are there, at indices 40 to 42. The free
    // Spark at index 20 neither reduces that number nor loses its place in the search.
    pool->Preload(1, 3);
    ASSERT_EQ(pool->count, 43);
    ASSERT_EQ(pool->list.size(), 43u);
    for (size_t i = 40; i < 43; ++i) {
        GameObject* copy = pool->list[i].get();
        EXPECT_EQ(copy->name(), "Spark");
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), pool->transform());
    }
    EXPECT_EQ(pool->Pool(spark), free) << "the older free copy still comes first";
    pool->Preload(0, 0);
    EXPECT_EQ(pool->count, 43);
}

TEST_F(ObjectPoolTest, PoolRandomlyHandsOutCopiesOfEveryTemplateAndOnlyThose) {
    // With no preload, the count at the end equals the number of copies that the draws made.
    ObjectPool* pool = MakePool({Template("Pop"), Template("Spark"), Template("Smoke")}, false);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 300; ++i) {
        GameObject* copy = pool->PoolRandomly();
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->activeSelf());
        ++drawn[copy->name()];
        copy->SetActive(true);  // taken: the next draw makes or finds another
    }
    EXPECT_EQ(drawn.size(), 3u);
    // An even draw gives about 100 of each name in 300, so a bound of 50 leaves ample room for
    // chance.
    for (const auto& [name, n] : drawn) EXPECT_GT(n, 50) << name;
    EXPECT_EQ(pool->count, 300);

    ObjectPool* single = MakePool({Template("Only")}, false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single->PoolRandomly()->name(), "Only");
}

TEST_F(ObjectPoolTest, APreloadCountFromDataIsCappedPerTemplate) {
    struct Case {
        int asked;
        int made;  // per template
    };
    // The cases sit on the limit, one above it, far above it and below zero. Without a cap, 1 <<
    // 30 for two templates would ask for 2^31 copies, one more than the largest 32-bit int.
    for (const Case& c : {Case{ObjectPool::kMaxPreloadObjects, ObjectPool::kMaxPreloadObjects},
                          Case{ObjectPool::kMaxPreloadObjects + 1, ObjectPool::kMaxPreloadObjects},
                          Case{1 << 30, ObjectPool::kMaxPreloadObjects}, Case{-5, 0}}) {
        // Built by hand because MakePool activates the object before returning, and
        // noOfPreloadObjects has to be set before that.
        GameObject* g = GameObject::Create("Pool");
        g->SetActive(false);
        auto* pool = g->AddComponent<ObjectPool>();
        pool->prefabs = {Ref<GameObject>(Template("Pop")), Ref<GameObject>(Template("Spark"))};
        pool->noOfPreloadObjects = c.asked;
        g->SetActive(true);
        EXPECT_EQ(pool->count, 2 * c.made) << "asked " << c.asked;
        // With nothing made the list is empty, and c.made - 1 would turn into a huge index.
        // Otherwise these two entries are the last Pop and the first Spark, so the limit holds for
        // each template and not for the total.
        if (c.made > 0) {
            EXPECT_EQ(pool->list[static_cast<size_t>(c.made - 1)]->name(), "Pop");
            EXPECT_EQ(pool->list[static_cast<size_t>(c.made)]->name(), "Spark");
        }
        DestroyImmediate(g);
    }
}

TEST_F(ObjectPoolTest, WithoutAutoPreloadStartsEmptyAndMakesCopiesOnDemand) {
    GameObject* pop = Template("Pop");
    ObjectPool* pool = MakePool({pop}, false);
    EXPECT_EQ(pool->count, 0);
    pool->Pool(pop);
    EXPECT_EQ(pool->count, 1);
    // The copy made above was not activated, so it is still free and no second one is needed.
    EXPECT_EQ(pool->PoolFirstPrefab(), pool->list[0].get());
}

}  // namespace
