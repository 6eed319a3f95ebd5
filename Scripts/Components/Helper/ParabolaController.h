// ParabolaController: flies its object along the chain of arcs through the markers under
// `ParabolaRoot` (see ParabolaFly) at `Speed` world units per second along the chords. The
// follow ends once its time reaches the path's duration.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "Components/Helper/ParabolaFly.h"
#include "platform/Core/Component.h"
#include "platform/Math/Ray.h"

class ParabolaController : public Component {
public:
    // The time of a stopped follow.
    static constexpr float kStopped = std::numeric_limits<float>::max();

    float Speed = 1;
    Ref<GameObject> ParabolaRoot;
    bool Autostart = true;
    bool Animation = true;     // the follow is running
    bool nextParbola = false;  // set in the frame the follower entered the next arc
    float animationTime = kStopped;
    std::unique_ptr<ParabolaFly> gizmo;  // the editor's preview path; never built in a build
    std::unique_ptr<ParabolaFly> parabolaFly;

    void FollowParabola();
    void StopFollow();
    void RefreshTransforms(float speed);
    float GetDuration() const;
    Vector3 GetPositionAtTime(float time) const;
    std::vector<Ref<Transform>> getPoints() const;
    Vector3 getHighestPoint(int parabolaIndex) const;

    // |direction × (point − origin)|, with the direction as it is.
    static float DistanceToLine(const Ray& ray, Vector3 point);
    // origin + direction · dot(point − origin, direction), with the direction as it is.
    static Vector3 ClosestPointInLine(const Ray& ray, Vector3 point);

protected:
    void Start() override;
    void Update() override;

private:
    // Refreshes the path, saying once when an arc has coincident points.
    void Refresh(float speed);
    bool warned_ = false;
};
