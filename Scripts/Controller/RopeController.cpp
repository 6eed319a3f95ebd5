#include "Controller/RopeController.h"

#include <algorithm>

#include "Controller/Controller.h"
#include "Controller/EventController.h"
#include "Controller/LevelController.h"
#include "Controller/PlayerController.h"
#include "Views/CirclePointView.h"
#include "Views/LevelView.h"
#include "Views/RopeView.h"
#include "Views/StaticColliderView.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterStruct<RopeInfo> ropeInfoType("RopeInfo", [](auto& s) {
    s.Field("ropeMaterial", &RopeInfo::ropeMaterial);
    s.Field("pinMaterial", &RopeInfo::pinMaterial);
});

const RegisterStruct<RopeTextureInfo> ropeTextureInfoType("RopeTextureInfo", [](auto& s) {
    s.Field("ropeName", &RopeTextureInfo::ropeName);
    s.Field("normal", &RopeTextureInfo::normal);
    s.Field("occlusion", &RopeTextureInfo::occlusion);
});

const RegisterComponent<RopeController> registration("RopeController", 100, [](auto& t) {
    t.Field("ropePrefab", &RopeController::ropePrefab);
    t.Field("blockedRopePrefab", &RopeController::blockedRopePrefab);
    t.Field("lockedRope", &RopeController::lockedRope);
    t.Field("keyPrefab", &RopeController::keyPrefab);
    t.Field("ropeInfos", &RopeController::ropeInfos);
    t.Field("ropeTextureInfos", &RopeController::ropeTextureInfos);
    t.Field("index", &RopeController::index);
    t.Field("d_4_6_PointViews", &RopeController::d_4_6_PointViews);
    t.Field("d_6_7_PointViews", &RopeController::d_6_7_PointViews);
    t.Field("d_6_8_PointViews", &RopeController::d_6_8_PointViews);
    t.Method("OnCheckRopeTanglement", &RopeController::OnCheckRopeTanglement);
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

// Counts a pass in and out, also when a nested raise throws.
struct PassScope {
    int& depth;
    explicit PassScope(int& d) : depth(d) { ++depth; }
    ~PassScope() { --depth; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
};
}  // namespace

void RopeController::Awake() {
    if (!instance) instance = this;
}

void RopeController::OnEnable() {
    if (!instance) instance = this;
    EventController::OnCheckRopeTanglement.Add(this, &RopeController::OnCheckRopeTanglement);
}

void RopeController::OnDisable() {
    EventController::OnCheckRopeTanglement.Remove(this, &RopeController::OnCheckRopeTanglement);
}

void RopeController::Update() {
    if (dt < 1.0f) {
        dt += Time::deltaTime() / 2.0f;
    } else {
        dt = 0.0f;
        OnCheckRopeTanglement();
    }
}

void RopeController::OnCheckRopeTanglement() {
    Controller* hub = Controller::self.TryGet();
    if (!hub) return;
    if (hub->playerController && hub->playerController->isDown) return;
    LevelController* levelController = hub->levelController.TryGet();
    // No level has arrived yet: nothing to free and nothing to win.
    if (!levelController || !levelController->currentLevelView) return;
    LevelView* level = levelController->currentLevelView.get();
    {
        PassScope scope(passDepth_);
        // Every pass reads the positions afresh.
        gridValid_ = false;
        // The list shrinks under the walk when a rope is freed; the nested pass raised by the
        // freeing has tested the rope that moved into place i.
        for (size_t i = 0; i < level->ropeViews.size(); ++i) {
            RopeView* rope = level->ropeViews[i].TryGet();
            if (rope && !rope->dragging && !rope->HasAnyTanglement()) rope->Untangle();
        }
    }
    levelController->CheckLevelComplete();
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

RopeInfo RopeController::GetRopeInfo() {
    if (ropeInfos.empty()) return {};
    const int count = static_cast<int>(ropeInfos.size());
    if (index < 0 || index >= count) index = 0;
    RopeInfo info = ropeInfos[static_cast<size_t>(index)];
    index = index + 1 < count ? index + 1 : 0;
    return info;
}

bool RopeController::GridIsCurrent(const LevelView& level, float particleRadius) const {
    if (passDepth_ == 0 || !gridValid_ || gridLevel_ != &level) return false;
    if (particleRadius > gridRadius_ || gridPosts_ != level.staticColliderViews.size())
        return false;
    if (gridRopes_.size() != level.ropeViews.size()) return false;
    for (size_t i = 0; i < gridRopes_.size(); ++i)
        if (gridRopes_[i] != level.ropeViews[i].TryGet()) return false;
    return true;
}

const TangleGrid& RopeController::TangleGridFor(const LevelView& level, float particleRadius) {
    if (GridIsCurrent(level, particleRadius)) return grid_;
    float radius = particleRadius;
    for (const Ref<RopeView>& rope : level.ropeViews)
        if (rope) radius = std::max(radius, rope->checkRadius);
    RopeView::FillTangleGrid(level, grid_, gridRopes_);
    grid_.Build(radius, RopeView::kPostRadius);
    gridLevel_ = &level;
    gridPosts_ = level.staticColliderViews.size();
    gridRadius_ = radius;
    gridValid_ = true;
    return grid_;
}

int RopeController::GridOwnerOf(const RopeView* rope) const {
    const auto it = std::find(gridRopes_.begin(), gridRopes_.end(), rope);
    return it == gridRopes_.end() ? -1 : static_cast<int>(it - gridRopes_.begin());
}
