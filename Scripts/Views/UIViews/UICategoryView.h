// UICategoryView: a category entry of a list; it only names the object it stands for.
#pragma once

#include "platform/Core/Component.h"

class UICategoryView : public Component {
public:
    Ref<GameObject> objectToActive;  // read by nothing
};
