// TouchFinger: holds the pictures of a finger up and down; nothing reads them yet.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Presentation/Texture.h"

class TouchFinger : public Component {
public:
    Ref<Texture> fingerUp;
    Ref<Texture> fingerDown;
};
