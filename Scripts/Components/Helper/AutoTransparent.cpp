/*
 * BeTransparent resets m_Transparency and Update writes it to the material before advancing it, so
 * a repeated call during the climb simply starts it over. The enabled flag is the run switch: the
 * restore turns it off and BeTransparent turns it on again.
 */
#include "Components/Helper/AutoTransparent.h"

#include "platform/Core/Time.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Shader.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<AutoTransparent> registration("AutoTransparent", 0, [](auto& t) {
    t.Field("m_OldShader", &AutoTransparent::m_OldShader);
    t.Field("m_OldColor", &AutoTransparent::m_OldColor);
    t.Field("m_Transparency", &AutoTransparent::m_Transparency);
    t.Field("renderer", &AutoTransparent::renderer);
});
}  // namespace

void AutoTransparent::Awake() {
    renderer = GetComponent<Renderer>();
}

void AutoTransparent::BeTransparent(Shader* transparentShader) {
    setEnabled(true);
    m_Transparency = m_TargetTransparancy;
    Renderer* r = renderer.TryGet();
    Material* material = r ? r->material() : nullptr;
    if (!material) return;
    // Saved once only: on a repeated call the material may already carry the see-through shader
    // and a lowered alpha, and saving those would leave nothing to restore.
    if (!m_OldShader) {
        m_OldShader = material->shader();
        m_OldColor = material->color();
    }
    material->setShader(transparentShader);
}

void AutoTransparent::Update() {
    Renderer* r = renderer.TryGet();
    if (Material* material = r ? r->material() : nullptr) {
        if (m_Transparency < 1) {
            Color c = material->color();
            c.a = m_Transparency;
            material->setColor(c);
        } else {
            material->setShader(m_OldShader.TryGet());
            material->setColor(m_OldColor);
            setEnabled(false);
        }
    }
    // (1 - 0.3) / 0.5 is 1.4 per second, so the climb from 0.3 to 1 takes half a second.
    m_Transparency += Time::deltaTime() * (1 - m_TargetTransparancy) / m_FallOff;
}
