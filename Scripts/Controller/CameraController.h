// Cam::CameraController: holds the cameras that the pin input and the HUD use, and frames the
// slot set in use with both of them alike, so a touch picks what the player sees.
#pragma once

#include "platform/Core/Component.h"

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
    // The banner strip in screen pixels for the current screen.
    static float BannerStripPixels();
    // The header strip in screen pixels for the current screen.
    static float HeaderStripPixels();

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
};

}  // namespace Cam
