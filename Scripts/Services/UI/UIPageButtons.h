// UIPageButtons: the buttons of a page that open and close its panels and leave it through the
// Back chain, bound from the scene.
#pragma once

#include "platform/Core/Component.h"

class UIPageButtons : public Component {
public:
    // The Back chain, Navigation::Back.
    void Back();
    // The button sound, then the panel shown.
    void Open(GameObject* panel);
    // The panel hidden.
    void Close(GameObject* panel);
};
