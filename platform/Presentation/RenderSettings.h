// RenderSettings: the scene-wide look that environments set (sky and fog).
#pragma once

#include "platform/Core/Object.h"
#include "platform/Math/Color.h"

class Material;

struct RenderSettings {
    static inline Ref<Material> skybox;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline bool fog = false;
};
