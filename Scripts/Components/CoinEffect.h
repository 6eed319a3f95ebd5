// CoinEffect: the flying coins of a collect. Enabling the effect bursts its coins out from its
// centre and flies them to endPoint (the balance icon); on the first frame with no coin left it
// raises OnComplete, which the scene binds to a coins-received handler, and hides itself.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Scene/EventList.h"

namespace Quorvane {

// Each coin, when the effect is enabled: stopped where its tweens were, put back under the effect
// at local position zero, scale zero and no rotation, shown; then random durations d1 (burst) and
// d2 (flight), a burst scale, a spin and an offset (drawn in that order, bounds included) drive
// three tweens at once: scale to the burst scale over d1, spin about z over d1 + d2, move to the
// offset over d1. After the burst the coin scales to endScale, moves under endPoint keeping its
// place, and flies to endPoint's centre over d2; on arrival it is hidden. Enabling a running
// effect changes nothing; re-enabling restarts every coin. Lengths are in the coins' parent's
// units (canvas units on a canvas), times in seconds of game time.
class CoinEffect : public Component {
public:
    Ref<Transform> endPoint;
    Ref<Transform> localEndPoint;  // read by nothing
    // Scatter offset bounds, on each of the local x and y axes.
    float minArea = 0.5f;
    float maxArea = 1;
    // Burst scale bounds, and the scale on arrival.
    float minStartScale = 0.8f;
    float maxStartScale = 1.1f;
    float endScale = 0.2f;
    float startMoveDurationMin = 1;
    float startMoveDurationMax = 2;
    float endMoveDurationMin = 4;
    float endMoveDurationMax = 5;
    // Spin bounds about z, degrees.
    float lifetimeRotationMin = 80;
    float lifetimeRotationMax = 110;
    std::vector<Ref<Transform>> coins;
    // Raised once all coins have arrived.
    EventList OnComplete;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Launch(Transform* coin);
};

}  // namespace Quorvane
