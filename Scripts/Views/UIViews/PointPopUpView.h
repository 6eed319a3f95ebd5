// PointPopUpView: a point pop-up that its own animation event hides.
#pragma once

#include "platform/Core/Component.h"

class Animation;
class Image;
class Text;

class PointPopUpView : public Component {
public:
    Ref<Text> text;       // read by nothing
    Ref<Animation> anim;  // read by nothing
    Ref<Image> image;     // read by nothing

    // Hides its own object.
    void Disable();
};
