// RopeView: one rope of a level, held by two pins: its tangle test, its untangling, its skin
// and its strain blinking.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Math/Vector3.h"

class KeyView;
class LevelView;
class Material;
class MeshRenderer;
class PinView;
class Rope;
class RopeCursor;
class TangleGrid;
struct RopeTextureInfo;

// Scene data: the rope's two ends are held by ParticleAttachments on this object or below,
// targeting the two pins; the renderer that draws the rope is on the kit Rope's object.
class RopeView : public Component {
public:
    // Tangle distance to a post (world units, horizontal plane).
    static constexpr float kPostRadius = 0.5f;

    Vector3 pointOffset;
    // Entry 0 is the first end.
    std::array<Ref<PinView>, 2> pinViews;
    float speed = 1.0f;
    Ref<RopeCursor> cursor;
    Ref<Rope> rope;
    float lenght = 0.0f;
    // Freed; out of the level's list from then on.
    bool untangled = false;
    // The pin of this rope moved last by the player.
    Ref<PinView> lastMovedPin;
    // Distinct solver indices of the particles, first to last; filled when the rope starts.
    std::vector<int32_t> solverIndexes;
    // Tangle distance to another rope's particle (world units, horizontal plane).
    float checkRadius = 0.22f;
    // Strain above which the rope blinks and its dragged pin stops looking for slots; 2.5 from
    // the rope's start on.
    float maxStretch = 3.5f;
    float maxStretchForMovement = 1.0f;
    // Current length ÷ rest length, updated every frame (0 while the rope has no length).
    float strain = 0.0f;
    Ref<MeshRenderer> ropeRenderer;
    Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    float dtColorFlash = 0.0f;
    // Blink phase: 0 red, 1 own colour.
    int colorFlashIndex = 0;
    bool creating = false;
    // Pin distance measure for pin clamping.
    float initialDistanceFromPins = 0.0f;
    // A pin of this rope is held or still settling into its slot.
    bool dragging = false;
    // Pin clamping is on (never cleared).
    bool assignedDistancePin = false;
    Ref<KeyView> keyView;

    // Raises OnCheckRopeTanglement unless the rope is freed.
    void CheckTanglement();
    // True while a particle lies within checkRadius (x-z plane) of a particle in `grid` whose
    // owner is not `owner` (this rope's id in the grid, or -1), or within kPostRadius of a post.
    // The rope controller's pass builds the grid of the level's listed ropes and posts.
    bool HasAnyTanglement(const TangleGrid& grid, int owner) const;
    // Frees the rope once: leaves the list, frees both slots, sends the key, merges the pins
    // and shrinks the rope (done at 0.9 s), then raises OnCheckRopeTanglement.
    void Untangle();
    // The other end's pin (entry 0 for anything but entry 0).
    PinView* GetOtherPin(PinView* pin) const;
    // Horizontal distance between the pins ÷ 1.8.
    float GetCurrentPinDistance() const;
    // Full distance from the other pin to `position`.
    float GetCurrentDistance(PinView* pin, Vector3 position) const;
    // Takes the next material pair, a copy of its rope material and, during play, the selected
    // skin's maps; hands the material to the pins.
    void InitSkin();
    // The skin table entry of the selected rope skin, or none.
    std::optional<RopeTextureInfo> GetCurrentItem() const;
    // Collects solverIndexes from the rope's active particles.
    void InitialiseSolver();
    // Each pin finds the slot under it and snaps into it.
    void FinishDesign();
    Routine IE_RopeSuccessSound();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Routine IE_Start();
    Material* RopeMaterial() const;

    Ref<Material> material_;
};
