// Ropes: the rope objects whose particles touched, from the rope kit's contact report.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"
#include "platform/Rope/RopeSolver.h"

class RopeView;

// Nothing subscribes it to the solver's OnCollision; a scene or a later feature may.
class Ropes : public Component {
public:
    static inline StaticInstance<Ropes, InstanceClaim::FirstLiveWins> instance;

    // The solver on this object.
    Ref<RopeSolver> _solver;
    // A copy of the last report received (the kit's report is transient).
    RopeContactReport collisionEvent;
    // The active rope views on this object and below, collected when it is created.
    std::vector<Ref<RopeView>> ropeViews;
    // The objects of the ropes that touched in the last report, each once.
    std::vector<Ref<GameObject>> collidedActors;

    // Keeps the report and lists the rope objects of the first particle of every contact.
    void Solver_OnParticleCollision(Object* sender, const RopeContactReport& e);
    // The object of the first contact's rope that is not `actor`, or nullptr.
    GameObject* IsCollidiningWithOtherRope(GameObject* actor) const;

protected:
    void Awake() override;

private:
    GameObject* ActorOf(int solverIndex) const;
};
