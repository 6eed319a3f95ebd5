#include "Controller/RopeController.h"

#include "Views/CirclePointView.h"
#include "platform/Core/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<RopeController> registration("RopeController", 100, [](auto& t) {
    t.Field("d_4_6_PointViews", &RopeController::d_4_6_PointViews);
    t.Field("d_6_7_PointViews", &RopeController::d_6_7_PointViews);
    t.Field("d_6_8_PointViews", &RopeController::d_6_8_PointViews);
});

const bool resetRegistered = [] {
    Engine::RegisterReset([] { RopeController::instance = nullptr; });
    return true;
}();

// The shared parent of a slot set, or nullptr for an empty set or a dead first slot.
GameObject* ParentOf(const std::vector<Ref<CirclePointView>>& set) {
    if (set.empty() || !set.front()) return nullptr;
    Transform* parent = set.front()->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace

void RopeController::Awake() {
    if (!instance) instance = this;
}

void RopeController::OnEnable() {
    if (!instance) instance = this;
}

void RopeController::EnableCircle(CircleDimension circleDimension) {
    for (const auto* set : {&d_4_6_PointViews, &d_6_7_PointViews, &d_6_8_PointViews})
        if (GameObject* parent = ParentOf(*set)) parent->SetActive(false);
    switch (circleDimension) {
        case CircleDimension::D4_6:
            circlePointViews = d_4_6_PointViews;
            break;
        case CircleDimension::D6_7:
            circlePointViews = d_6_7_PointViews;
            break;
        case CircleDimension::D6_8:
            circlePointViews = d_6_8_PointViews;
            break;
    }
    if (GameObject* parent = ParentOf(circlePointViews)) parent->SetActive(true);
}
