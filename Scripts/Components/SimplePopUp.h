// SimplePopUp: a plain message box with a title and a text, shown and hidden at once.
#pragma once

#include <string>

#include "platform/Core/Component.h"

class Text;

// Shows and hides its own scene object; the UI controller holds the game's two boxes.
class SimplePopUp : public Component {
public:
    Ref<Text> titleText;
    Ref<Text> text;

    // Sets both texts and shows the box.
    void Show(const std::string& title, const std::string& message);
    // The box's button: the button sound, then hides the box.
    void Disable();
};
