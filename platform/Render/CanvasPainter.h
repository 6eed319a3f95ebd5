// CanvasPainter: the graphics of every active root canvas, in sorting order and then hierarchy
// order, in target pixels: texts as blended glyphs, upright plain boxes as rectangle fills, rounded
// and turned boxes anti-aliased, pictures, and radial fills as fans.
#pragma once

#include <functional>
#include <vector>

#include "platform/Math/Vector2.h"

class DrawList;
class Graphic;
class SceneScan;
class TextureCache;

class CanvasPainter {
public:
    // Canvas space is screen pixels from the bottom left; `scale` maps them to the target's,
    // whose height is `targetHeight`. `atOrder` runs once, just before the first graphic whose
    // canvas sorts at `order` or above (at the end when none does). The graphics of native-view
    // root canvases (Canvas::nativeView) go to `nativeOut` instead, in their own sorting order,
    // to be drawn after everything else.
    void Paint(const SceneScan& scan, Vector2 scale, float targetHeight, DrawList& out,
               DrawList& nativeOut, TextureCache& textures, int order,
               const std::function<void()>& atOrder);

private:
    struct Item {
        int order = 0;
        size_t sequence = 0;
        Graphic* graphic = nullptr;
        bool native = false;
    };
    void PaintGraphic(Graphic& g, Vector2 scale, float targetHeight, DrawList& out,
                      TextureCache& textures) const;

    std::vector<Item> items_;
};
