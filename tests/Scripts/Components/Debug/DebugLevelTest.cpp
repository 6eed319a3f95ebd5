// The debug selector: the first set flag wins, no flag shows nothing, a flag past the end of the
// list shows nothing and says so.
#include <gtest/gtest.h>

#include <vector>

#include "Components/Debug/DebugLevel.h"
#include "platform/Platform.h"
#include "support/EngineTest.h"

namespace {

// Runs the selector once for each row of a table and compares which objects are active and whether
// a message was logged. Each row begins with a restart, and the component sits on an inactive
// object while its list and flags are filled in. Activating that object comes last, so the
// selector acts on the finished setup.
class DebugLevelTest : public EngineTest {};

struct Case {
    std::vector<int> flags;
    int opponents;
    int shown;  // -1 for none
};

TEST_F(DebugLevelTest, TheFirstSetFlagShowsItsObjectAlone) {
    const Case cases[] = {{{3, 7}, 13, 3}, {{}, 13, -1}, {{12}, 13, 12}, {{5}, 4, -1}};
    for (const Case& c : cases) {
        Restart();
        GameObject* g = GameObject::Create("Debug");
        g->SetActive(false);
        DebugLevel* debug = g->AddComponent<DebugLevel>();
        std::vector<GameObject*> objects;
        for (int k = 0; k < c.opponents; ++k) {
            objects.push_back(GameObject::Create("Opponent " + std::to_string(k)));
            debug->opponents.emplace_back(objects.back());
        }
        bool* flags[] = {&debug->level0, &debug->level1, &debug->level2,  &debug->level3,
                         &debug->level4, &debug->level5, &debug->level6,  &debug->level7,
                         &debug->level8, &debug->level9, &debug->level10, &debug->level11,
                         &debug->level12};
        for (int f : c.flags) *flags[f] = true;
        g->SetActive(true);
        for (int k = 0; k < c.opponents; ++k)
            EXPECT_EQ(objects[k]->activeSelf(), k == c.shown) << "object " << k;
        // Flag 5 with 4 objects points past the end, so the message is expected; the rows with 13
        // objects must not log it, whether or not a flag is set.
        EXPECT_EQ(Logged("has no object"), c.opponents <= 5 && !c.flags.empty());
    }
}

}  // namespace
