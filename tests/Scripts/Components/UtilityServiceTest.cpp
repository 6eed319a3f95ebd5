// Build-scene lookup, the play-time measure and the two position clamps.
#include <gtest/gtest.h>

#include "Components/UtilityService.h"
#include "platform/Core/Clock.h"
#include "support/EngineTest.h"

namespace {

// Tests static helpers by their return values: a scene lookup against the build list, a time
// difference against the engine clock, and two functions that keep a position near a centre. The
// empty fixture gives the plain tests a running engine and serves as the base of the parametrised
// one, which adds a build list of its own.
class UtilityServiceTest : public EngineTest {};

struct SceneCase {
    const char* name;
    bool exists;
};

class UtilityServiceSceneTest : public UtilityServiceTest,
                                public ::testing::WithParamInterface<SceneCase> {
protected:
    void SetUp() override {
        UtilityServiceTest::SetUp();
        UseTempAssets();
        // The paths cover a space in the file name, a folder with a space, a second dot and a path
        // without a folder. They are written before Restart so that the new run starts with them.
        WriteAsset("build.json", R"({"scenes": ["Assets/Scenes/Main.json",
            "Assets/Scenes/Level 3.json", "Assets/Chapter One/Intro.v2.json", "Outro.json"]})");
        Restart();
    }
};

// The whole file name must match, without folder and without the final extension: "Intro.v2" is
// found, while "Intro", "Level 3.json" and a name with a trailing space are not.
TEST_P(UtilityServiceSceneTest, DoesSceneExistMatchesFileNamesIgnoringAsciiCase) {
    EXPECT_EQ(UtilityService::DoesSceneExist(GetParam().name), GetParam().exists)
        << "'" << GetParam().name << "'";
}

INSTANTIATE_TEST_SUITE_P(UtilityService, UtilityServiceSceneTest,
                         ::testing::Values(SceneCase{"Level 3", true}, SceneCase{"level 3", true},
                                           SceneCase{"LEVEL 3", true},
                                           SceneCase{"Level 3.json", false},
                                           SceneCase{"Scenes/Level 3", false},
                                           SceneCase{"Level", false}, SceneCase{"Level 3 ", false},
                                           SceneCase{"", false}, SceneCase{"Scenes", false},
                                           SceneCase{"Chapter One", false},
                                           SceneCase{"Intro.v2", true}, SceneCase{"Intro", false},
                                           SceneCase{"Outro", true}, SceneCase{"Main", true}));

TEST_F(UtilityServiceTest, AbsTimeDifferenceIsTheSameForPastAndFuture) {
    // The exact comparisons need the clock to stand still between this read and the ones inside
    // the calls.
    const DateTime now = Clock::Now();
    EXPECT_DOUBLE_EQ(UtilityService::GetAbsTimeDifference(now.AddSeconds(-90.5)), 90.5);
    EXPECT_DOUBLE_EQ(UtilityService::GetAbsTimeDifference(now.AddSeconds(10)), 10.0);
    EXPECT_DOUBLE_EQ(UtilityService::GetAbsTimeDifference(now), 0.0);
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(UtilityServiceTest, ClampRadiusScalesTheWholeOffsetByThePlaneDistance) {
    const Vector3 centre(1, -2, 3);
    // The distance is measured in x and y only: (6, 8) is 10 long, so a radius of 5 gives the
    // factor 0.5, which also halves z from 10 to 5.
    ExpectNear(UtilityService::ClampRadius(centre + Vector3(6, 8, 10), centre, 5),
               centre + Vector3(3, 4, 5));
    // No distance in the plane, so even a large z is left alone.
    ExpectNear(UtilityService::ClampRadius(centre + Vector3(0, 0, 50), centre, 5),
               centre + Vector3(0, 0, 50));
    ExpectNear(UtilityService::ClampRadius(centre + Vector3(3, 4, 9), centre, 5),
               centre + Vector3(3, 4, 9));  // exactly on the circle stays
}

TEST_F(UtilityServiceTest, MoveAroundClampsXYAndTakesZFromTheDirection) {
    const Vector3 centre(1, -2, 3);
    // The third argument's x acts as the radius: (3, 4) is 5 long and is halved to fit 2.5. Its z
    // scales the offset's unit direction: the full length is 13, so 26 × 12 ÷ 13 = 24. The 99 in y
    // has no effect.
    ExpectNear(
        UtilityService::MoveAround(centre + Vector3(3, 4, 12), centre, Vector3(2.5f, 99, 26)),
        centre + Vector3(1.5f, 2, 24));
    ExpectNear(UtilityService::MoveAround(centre + Vector3(1, 0, 0), centre, Vector3(5, 0, 7)),
               centre + Vector3(1, 0, 0));
    // A zero offset has no direction; the result must still be the centre, not NaN.
    ExpectNear(UtilityService::MoveAround(centre, centre, Vector3(5, 0, 7)), centre);
}

}  // namespace
