// TextMesh: text shown in the world (labels over the board), drawn by the renderer.
#pragma once

#include <string>

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"
#include "platform/Presentation/TextAnchor.h"

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white;
    // Font size in points; 0 means the font's own default size.
    int fontSize = 0;
    // World units per font unit: the size of one character in the scene.
    float characterSize = 1;
    // Which point of the text sits on the object's position.
    TextAnchor anchor = TextAnchor::UpperLeft;
};
