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
#include "platform/Rope/Rope.h"
#include "platform/Runtime/Engine.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
// Seconds of game time between two timer passes.
constexpr float kPassIntervalSeconds = 2.0f;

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

// The shared parent of a slot set, or nullptr for an empty set or a dead first slot.
GameObject* ParentOf(const std::vector<Ref<CirclePointView>>& set) {
    if (set.empty() || !set.front()) return nullptr;
    Transform* parent = set.front()->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// Settled drops whose passes are running; while one is, a held pointer does not hold them back.
int dropsBeingJudged = 0;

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
    instance.Claim(this);
}

void RopeController::OnEnable() {
    instance.Claim(this);
    EventController::OnCheckRopeTanglement.Add(this, &RopeController::OnCheckRopeTanglement);
}

void RopeController::OnDisable() {
    EventController::OnCheckRopeTanglement.Remove(this, &RopeController::OnCheckRopeTanglement);
}

void RopeController::Update() {
    if (dt < 1.0f) {
        // dt is a fraction of the interval, not seconds: a 0.02 s frame adds 0.01, so about 100
        // frames fill it and the pass runs on the frame after.
        dt += Time::deltaTime() / kPassIntervalSeconds;
    } else {
        // Reset first, so the next interval starts afresh even if the pass throws.
        dt = 0.0f;
        OnCheckRopeTanglement();
    }
}

void RopeController::OnCheckRopeTanglement() {
    Controller* hub = Controller::self.TryGet();
    if (!hub) return;
    if (dropsBeingJudged == 0 && hub->playerController && hub->playerController->isDown) return;
    LevelController* levelController = hub->levelController.TryGet();
    // No level has arrived yet: nothing to free and nothing to win.
    if (!levelController || !levelController->currentLevelView) return;
    LevelView* level = levelController->currentLevelView.get();
    {
        const PassScope scope(passDepth_);
        // Nothing moves while a pass runs: the outermost pass reads the positions afresh and its
        // nested passes go on with the same grid.
        if (passDepth_ == 1) gridValid_ = false;
        // The list shrinks under the walk when a rope is freed; the nested pass raised by the
        // freeing has tested the rope that moved into place i.
        for (size_t i = 0; i < level->ropeViews.size(); ++i) {
            RopeView* rope = level->ropeViews[i].TryGet();
            if (!rope || rope->dragging || TestAgainstGrid(*level, *rope)) continue;
            // Out of the grid before Untangle raises the nested pass (a rope already freed stays
            // listed and in the grid, since Untangle then does nothing).
            if (!rope->untangled) LeaveGrid(rope);
            rope->Untangle();
        }
    }
    levelController->CheckLevelComplete();
}

void RopeController::JudgeDrop(RopeView& rope) {
    const PassScope judging(dropsBeingJudged);
    rope.CheckTanglement();
}

// Outside a pass the ropes may have moved since the grid was built, so each such call rebuilds it;
// inside a pass the running grid is reused. Without a level the answer is false.
bool RopeController::IsTangled(const RopeView& rope) {
    Controller* hub = Controller::self.TryGet();
    LevelController* levelController = hub ? hub->levelController.TryGet() : nullptr;
    const LevelView* level = levelController ? levelController->currentLevelView.TryGet() : nullptr;
    if (!level) return false;
    if (passDepth_ == 0) gridValid_ = false;
    return TestAgainstGrid(*level, rope);
}

void RopeController::EnableCircle(CircleDimension circleDimension) {
    // All parents go off before the chosen one goes on; the other order could switch off a parent
    // that two sets share.
    for (const auto* set : {&d_4_6_PointViews, &d_6_7_PointViews, &d_6_8_PointViews})
        if (GameObject* parent = ParentOf(*set)) parent->SetActive(false);
    // A value outside the three cases leaves the previous set in use, and its parent is switched
    // on again below.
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

// Hands out the materials in rotation: with 3 entries and index 2, the third is returned and index
// goes back to 0. An empty list gives a default RopeInfo.
RopeInfo RopeController::GetRopeInfo() {
    if (ropeInfos.empty()) return {};
    const int count = static_cast<int>(ropeInfos.size());
    // index is an authored field and may lie outside the list; 7 with 3 entries restarts at 0.
    if (index < 0 || index >= count) index = 0;
    RopeInfo info = ropeInfos[static_cast<size_t>(index)];
    index = index + 1 < count ? index + 1 : 0;
    return info;
}

// Takes a snapshot of rope and post positions. A rope's owner number is its place in gridRopes_,
// which mirrors the level's list entry by entry.
void RopeController::BuildGrid(const LevelView& level, float particleRadius) {
    grid_.Clear();
    gridRopes_.clear();
    float radius = particleRadius;
    for (const Ref<RopeView>& ref : level.ropeViews) {
        const RopeView* view = ref.TryGet();
        // Added before the null check, so empty entries keep their place and GridHolds can compare
        // the two lists in step.
        gridRopes_.push_back(view);
        if (!view) continue;
        // The largest radius wins, so one grid serves every listed rope: asked for 0.2 with ropes
        // of 0.3 and 0.25, it is built for 0.3.
        radius = std::max(radius, view->checkRadius);
        if (!view->rope) continue;
        // A rope listed twice counts once, under its first place.
        const int owner = GridOwnerOf(view);
        // For the list A, B, A the third entry finds owner 0 while its own place is 2, so its
        // particles are not added again.
        if (owner != static_cast<int>(gridRopes_.size()) - 1) continue;
        const Rope& kit = *view->rope;
        for (int32_t s : view->solverIndexes) {
            const Vector3 p = kit.GetParticlePosition(s);
            // Only x and z enter the grid, so height plays no part in it.
            grid_.AddParticle(owner, p.x, p.z);
        }
    }
    for (const Ref<StaticColliderView>& post : level.staticColliderViews) {
        if (!post) continue;
        const Vector3 p = post->transform()->position();
        grid_.AddPost(p.x, p.z);
    }
    grid_.Build(radius, RopeView::kPostRadius);
    gridLeft_.assign(gridRopes_.size(), false);
    gridLevel_ = &level;
    gridPosts_ = level.staticColliderViews.size();
    gridRadius_ = radius;
    gridValid_ = true;
}

// Tells whether the grid still matches the level's list, leaving out ropes marked as left. With A,
// B, C in the grid and B left, the list A, C matches, while A, B, C or A, C, D forces a rebuild.
// Positions are not compared, which is why callers clear gridValid_ when ropes may have moved.
bool RopeController::GridHolds(const LevelView& level, float particleRadius) const {
    if (!gridValid_ || gridLevel_ != &level || particleRadius > gridRadius_ ||
        gridPosts_ != level.staticColliderViews.size())
        return false;
    size_t k = 0;
    auto skipLeft = [&] {
        while (k < gridRopes_.size() && gridLeft_[k]) ++k;
    };
    for (const Ref<RopeView>& ref : level.ropeViews) {
        skipLeft();
        if (k == gridRopes_.size() || gridRopes_[k] != ref.TryGet()) return false;
        ++k;
    }
    // Skips left ropes at the tail: with A, B in the grid and B left, the list A ends at the full
    // length and matches.
    skipLeft();
    return k == gridRopes_.size();
}

// Returns the first place of a rope listed twice, the one its particles are stored under, or -1
// when it is not in the grid.
int RopeController::GridOwnerOf(const RopeView* rope) const {
    const auto it = std::find(gridRopes_.begin(), gridRopes_.end(), rope);
    return it == gridRopes_.end() ? -1 : static_cast<int>(it - gridRopes_.begin());
}

void RopeController::LeaveGrid(const RopeView* rope) {
    const int owner = GridOwnerOf(rope);
    if (owner < 0) return;
    grid_.RemoveOwner(owner);
    // One RemoveOwner is enough for the particles, but every place of a repeated rope must be
    // marked, or GridHolds would expect it in the list.
    for (size_t i = 0; i < gridRopes_.size(); ++i)
        if (gridRopes_[i] == rope) gridLeft_[i] = true;
}

bool RopeController::TestAgainstGrid(const LevelView& level, const RopeView& rope) {
    if (!GridHolds(level, rope.checkRadius)) BuildGrid(level, rope.checkRadius);
    // Looked up after a possible rebuild, which renumbers the owners. A rope outside the level's
    // list gets -1 and has no particles of its own in the grid.
    return rope.HasAnyTanglement(grid_, GridOwnerOf(&rope));
}
