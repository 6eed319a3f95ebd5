/*
 * Turns the solver's contact report into the rope objects that touched. The collision handler
 * keeps a copy of the report, which later queries scan again, so their answers stay those of the
 * last report. Particles are mapped to ropes through the solver found in Awake; without it no rope
 * is found.
 */
#include "Views/Ropes.h"

#include <algorithm>

#include "Views/RopeView.h"
#include "platform/Rope/Rope.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Ropes> registration("Ropes", 0, [](auto& t) {
    t.Field("ropeViews", &Ropes::ropeViews);
});
}  // namespace

void Ropes::Awake() {
    instance.Claim(this);
    _solver = GetComponent<RopeSolver>();
    for (RopeView* rope : GetComponentsInChildren<RopeView>()) ropeViews.emplace_back(rope);
}

GameObject* Ropes::ActorOf(int solverIndex) const {
    if (!_solver) return nullptr;
    Rope* rope = _solver->RopeOfParticle(solverIndex);
    return rope ? rope->gameObject() : nullptr;
}

void Ropes::Solver_OnParticleCollision(Object* /*sender*/, const RopeContactReport& e) {
    // Emptied first, so the list never mixes two reports.
    collidedActors.clear();
    collisionEvent = e;
    for (const RopeContact& contact : e.contacts) {
        GameObject* actor = ActorOf(contact.particleA);
        if (!actor) continue;
        // A rope usually has many contacts in one report; this search keeps it to one entry.
        const bool listed =
            std::any_of(collidedActors.begin(), collidedActors.end(),
                        [actor](const Ref<GameObject>& g) { return g.TryGet() == actor; });
        if (!listed) collidedActors.emplace_back(actor);
    }
}

GameObject* Ropes::IsCollidiningWithOtherRope(GameObject* actor) const {
    // Report order decides which rope is returned when several qualify.
    for (const RopeContact& contact : collisionEvent.contacts) {
        GameObject* other = ActorOf(contact.particleA);
        if (other && other != actor) return other;
    }
    return nullptr;
}
