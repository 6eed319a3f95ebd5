// RopeController: the rope pass and the slot sets; for now the slot-set switch the level uses.
#pragma once

#include <vector>

#include "platform/Core/Component.h"
#include "platform/Scene/Serialization.h"

class CirclePointView;

// Which of the main scene's three slot sets a level uses.
enum class CircleDimension : int32_t { D4_6 = 0, D6_7 = 1, D6_8 = 2 };

template <>
struct EnumNames<CircleDimension> {
    static constexpr bool defined = true;
    static std::vector<std::pair<std::string, int>> names() {
        return {{"D4_6", 0}, {"D6_7", 1}, {"D6_8", 2}};
    }
};

// The rope work adds the tangle pass, the materials and the skins.
class RopeController : public Component {
public:
    // The live rope controller; the first live one keeps the slot.
    static inline Ref<RopeController> instance;

    // Slot sets, wired in the scene; all slots of a set share one parent object.
    std::vector<Ref<CirclePointView>> d_4_6_PointViews;
    std::vector<Ref<CirclePointView>> d_6_7_PointViews;
    std::vector<Ref<CirclePointView>> d_6_8_PointViews;
    // The set in use; empty until a level root calls EnableCircle.
    std::vector<Ref<CirclePointView>> circlePointViews;

    // Hides the three sets' parents, then shows the parent of the set that circleDimension
    // names (an unknown value keeps the set in use).
    void EnableCircle(CircleDimension circleDimension);

protected:
    void Awake() override;
    void OnEnable() override;
};
