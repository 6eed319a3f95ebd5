// Cam::CameraController: holds the cameras that the pin input and the HUD use, and frames the
// board in use (its slot set and the slab they stand on) with both of them alike, in the space
// the level header and the menu (or the banner) leave, so a touch picks what the player sees.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Core/Component.h"
#include "platform/Math/Bounds.h"

class Camera;

namespace Cam {

class CameraController : public Component {
public:
    // Kept free around the board: this fraction of the screen's narrow side on every side.
    static constexpr float kFrameMargin = 0.06f;
    // Kept free at the bottom for the banner ad: 75 pixels of the 540 x 960 layout the canvases
    // are made for (50 dp on a phone 360 dp wide), scaled as the canvases scale with the screen.
    static constexpr float kBannerStripHeight = 75.0f;
    // Kept free at the top for the level header (its buttons and, on boss and challenge levels,
    // the banner with the name, moves and time): 175 pixels of the same layout, scaled alike.
    static constexpr float kHeaderStripHeight = 175.0f;
    // Kept free at the bottom on normal levels, which arrive under the menu: its SHOP, PLAY and
    // CHALLENGE buttons and the row of small buttons reach 263 units up the same layout, over
    // the banner; 16 more keep the board's edge off them. The board stays there after PLAY, so
    // it never jumps.
    static constexpr float kMenuStripHeight = 280.0f;
    // The banner strip in screen pixels for the current screen.
    static float BannerStripPixels();
    // The header strip in screen pixels for the current screen.
    static float HeaderStripPixels();
    // The menu's strip (banner included) in screen pixels for the current screen.
    static float MenuStripPixels();
    // The bottom strip kept free for the level in play: the menu's on a normal level, the
    // banner's on a boss or challenge level (they arrive in play, without the menu).
    static float BottomStripPixels();

    Ref<Camera> mainCamera;
    // The camera the pin input casts its rays from.
    Ref<Camera> touchCamera;
    // The virtual cameras' objects; nothing reads them.
    Ref<GameObject> playerCamera;
    Ref<GameObject> menuCamera;

protected:
    // Late, so that the frame is drawn, and the next frame's touches are picked, with the slot
    // set that this frame's level shows.
    void LateUpdate() override;

private:
    // The board's box, measured again only when what it is measured from changed: the slots,
    // the set's children and the set's chain of parents (structure, flags, local placement,
    // meshes; a collider resized in place is not seen, and none is). Measuring every slot's
    // collider and mesh through its chain of parents was most of a frame's game logic, for a
    // board that stands still.
    bool MeasureBoard(Bounds& board);
    bool boardKnown_ = false;
    std::uint64_t measuredVersion_ = 0, measuredToggles_ = 0;
    Bounds board_;
    std::vector<float> measuredFrom_, inputs_;
    std::vector<const void*> measuredObjects_, objects_;
};

}  // namespace Cam
