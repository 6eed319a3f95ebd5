// ShowcasePlayer: the walker of the scene kit's showcase. It walks its loop of waypoints at
// `speed`, along a path on the navigation mesh when there is one (so it goes round obstacles;
// straight on without one); a swipe left or right turns it round on the loop, a swipe up or down
// makes it hop, and where it lands `landingRing` comes on (an expanding ring that switches itself
// off).
// The kit's own pieces stay data-driven; only this walker is showcase code.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Vector3.h"

class ShowcasePlayer : public Component {
public:
    static constexpr float kArrive = 0.05f;        // world units: a waypoint counts as reached
    static constexpr float kHopSeconds = 0.5f;     // game time of one hop
    static constexpr float kHopHeight = 1.5f;      // world units
    static constexpr float kRepathSeconds = 0.5f;  // game time between path queries
    static constexpr float kRingLift = 0.03f;      // world units above the ground
    static constexpr float kPathReach = 6;         // world units: how far ahead a path goes

    std::vector<Ref<Transform>> waypoints;  // the loop, walked in order
    float speed = 3;                        // world units per second of game time
    int next = 0;                           // the waypoint walked to
    int step = 1;                           // +1 along the loop, −1 against it
    float hop = -1;                         // seconds into a hop, −1 when on the ground
    Ref<GameObject> landingRing;            // switched on at the feet after each hop

    // The swipe handler (SwipeGesture::OnSwipe).
    void OnSwipe(const std::string& swipeDirection, Vector3 swipeRotation,
                 Vector3 playerRotateDirection);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Where to head for on the way to `goal`: the next corner of a path on the navigation mesh,
    // or the goal itself.
    Vector3 Heading(Vector3 from, Vector3 goal);
    float groundY_ = 0;
    std::vector<Vector3> corners_;
    Vector3 pathGoal_;
    float repath_ = 0;
};
