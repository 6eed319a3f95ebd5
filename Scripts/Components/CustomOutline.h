// CustomOutline: a thick outline for UI text (or any graphic): the graphic drawn eight more times
// around itself in the effect colour, four copies on the diagonals at (±s, ±s) and four on the
// axes at 1.5 s, with the graphic itself last, on top. Optionally a glint: chosen vertex
// positions of every quad (0..5, six vertices a quad) take the glint colour, which the renderer
// spreads across each character as a colour ramp.
//
// Uses the shadow effect's colour and use-graphic-alpha switch; its effectDistance is not read.
#pragma once

#include "platform/Math/Color.h"
#include "platform/UI/Graphic.h"

class CustomOutline : public Shadow {
public:
    float m_size = 3;  // s: outline distance in the graphic's local units
    bool glintEffect = false;
    int glintVertex = 0;  // centre of the glint: a vertex position 0..5 within each quad
    int glintWidth = 0;   // vertex positions on each side of glintVertex that the glint covers
    Color glintColor{0, 0, 0, 0};

    // Nine copies of the stream, the eight outline passes first; see the header comment.
    void ModifyMesh(std::vector<UIVertex>& vertices) override;
};
