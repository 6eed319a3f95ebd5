// AutoTransparent: makes its renderer see-through for a moment. BeTransparent drops the alpha
// to 0.3 and gives the material the see-through shader; each frame after, the alpha climbs by
// 1.4 per second of game time, and at 1 the material gets its own shader and colour back and
// the component switches itself off. It works on the renderer's own material copy.
#pragma once

#include "platform/Core/Component.h"
#include "platform/Math/Color.h"

class Renderer;
class Shader;

class AutoTransparent : public Component {
public:
    static constexpr float m_TargetTransparancy = 0.3f;
    static constexpr float m_FallOff = 0.5f;

    Ref<Shader> m_OldShader;  // the shader before the first BeTransparent, kept for good
    Color m_OldColor{0, 0, 0, 1};
    float m_Transparency = 0.3f;
    Ref<Renderer> renderer;

    void BeTransparent(Shader* transparentShader);

protected:
    void Awake() override;
    void Update() override;
};
