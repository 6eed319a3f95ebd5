// RopeController: the tangle pass, the slot sets, the rope materials handed out in turn and the
// rope-skin table.
#pragma once

#include <string>
#include <vector>

#include "Views/TangleGrid.h"
#include "platform/Core/Component.h"
#include "platform/Core/RunState.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Texture.h"
#include "platform/Scene/EnumNames.h"

class CirclePointView;
class LevelView;
class RopeView;

// Which of the main scene's three slot sets a level uses.
enum class CircleDimension : int32_t { D4_6 = 0, D6_7 = 1, D6_8 = 2 };

template <>
struct EnumNames<CircleDimension> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"D4_6", 0}, {"D6_7", 1}, {"D6_8", 2}};
    }
};

// A rope's material pair: the rope gets a copy of ropeMaterial; pinMaterial is only named in a
// log line.
struct RopeInfo {
    Ref<Material> ropeMaterial;
    Ref<Material> pinMaterial;
};

// One rope skin: its catalogue id (such as "rope1") and its maps.
struct RopeTextureInfo {
    std::string ropeName;
    Ref<Texture> normal;
    Ref<Texture> occlusion;
};

class RopeController : public Component {
public:
    // The live rope controller, claimed when created and when enabled.
    static inline StaticInstance<RopeController, InstanceClaim::FirstLiveWins> instance;

    // Templates; nothing reads them.
    Ref<GameObject> ropePrefab;
    Ref<GameObject> blockedRopePrefab;
    Ref<GameObject> lockedRope;
    Ref<GameObject> keyPrefab;
    // Handed out in turn by GetRopeInfo, from `index` on.
    std::vector<RopeInfo> ropeInfos;
    // Looked up by skin id.
    std::vector<RopeTextureInfo> ropeTextureInfos;
    // The entry of ropeInfos handed out next.
    int index = 0;
    // Slot sets, wired in the scene; all slots of a set share one parent object.
    std::vector<Ref<CirclePointView>> d_4_6_PointViews;
    std::vector<Ref<CirclePointView>> d_6_7_PointViews;
    std::vector<Ref<CirclePointView>> d_6_8_PointViews;
    // The set in use; empty until a level root calls EnableCircle.
    std::vector<Ref<CirclePointView>> circlePointViews;
    // Pass timer: grows to 1 over 2 s of game time, then the pass runs and it starts again.
    float dt = 0.0f;

    // The tangle pass: unless the pointer is held (and no drop is being judged), frees every listed
    // rope that is not being dragged and no longer tangled, then lets the level controller test for
    // the win. Freeing a rope raises OnCheckRopeTanglement, which runs a nested pass before this
    // one goes on. The outermost pass builds the grid of the level's ropes and posts once; a freed
    // rope leaves it before the next rope is tested, and the nested passes share it.
    void OnCheckRopeTanglement();
    // Hides the three sets' parents, then shows the parent of the set that circleDimension
    // names (an unknown value keeps the set in use).
    void EnableCircle(CircleDimension circleDimension);
    // The entry at `index`, then advances `index` (back to 0 past the end). An empty list gives
    // an empty pair; a start value out of range starts from 0.
    RopeInfo GetRopeInfo();
    // A settled drop's tangle check (`rope`'s CheckTanglement): its passes, nested ones
    // included, run even when the pointer is held again, so the drop is judged before its move
    // is counted.
    static void JudgeDrop(RopeView& rope);
    // The pass's test of one rope, now: against the current level's other listed ropes and its
    // posts (false while no level is in).
    bool IsTangled(const RopeView& rope);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The particles of `level`'s listed ropes (owner = first place in the list) and its posts,
    // for queries up to particleRadius and every listed rope's own radius.
    void BuildGrid(const LevelView& level, float particleRadius);
    // The grid was built for `level`, for this radius, and the list is the one it was built from
    // less the ropes that left it.
    bool GridHolds(const LevelView& level, float particleRadius) const;
    // The grid's owner id of `rope`, or -1 when the rope is not in it.
    int GridOwnerOf(const RopeView* rope) const;
    void LeaveGrid(const RopeView* rope);
    // Builds the grid unless it holds, then tests `rope` against it.
    bool TestAgainstGrid(const LevelView& level, const RopeView& rope);

    TangleGrid grid_;
    // The list the grid was built from, and which of its entries have left since.
    std::vector<const RopeView*> gridRopes_;
    std::vector<bool> gridLeft_;
    const LevelView* gridLevel_ = nullptr;
    size_t gridPosts_ = 0;
    float gridRadius_ = 0.0f;
    bool gridValid_ = false;
    int passDepth_ = 0;
};
