/*
 * Update alone moves `alpha`; BeginFade and the scene-load handler only set `fadeDir`, which the
 * next Update picks up. There is no end event: the value just stays clamped at its limit. The
 * handler is added in Awake and removed in OnDestroy, so a scene load cannot call a destroyed
 * component.
 */
#include "Components/Helper/Fading.h"

#include <charconv>

#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Math/Mathf.h"
#include "platform/Scene/TypeRegistry.h"

namespace {
const RegisterComponent<Fading> registration("Fading", 0, [](auto& t) {
    t.Field("fadeOutTexture", &Fading::fadeOutTexture);
    t.Field("fadeSpeed", &Fading::fadeSpeed);
    t.Field("drawDepth", &Fading::drawDepth);
    t.Field("alpha", &Fading::alpha);
    t.Field("fadeDir", &Fading::fadeDir);
    t.Method("BeginFade", &Fading::BeginFadeBound);
});

// The shortest text that reads back as the same float ("0.5", "1", "0").
std::string Decimal(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end must come from the result.
    return std::string(text, result.ptr);
}
}  // namespace

void Fading::Awake() {
    SceneManager::sceneLoaded.Add(this, &Fading::OnSceneLoaded);
}

void Fading::OnDestroy() {
    SceneManager::sceneLoaded.Remove(this, &Fading::OnSceneLoaded);
}

void Fading::OnSceneLoaded(Scene /*scene*/, LoadSceneMode /*mode*/) {
    fadeDir = -1;
}

float Fading::BeginFade(int direction) {
    fadeDir = direction;
    return fadeSpeed;
}

void Fading::BeginFadeBound(int direction) {
    BeginFade(direction);
}

void Fading::Update() {
    // At speed 0.8, frames of 0.5 s take 1 to 0.6, then 0.2, then 0.
    alpha = Mathf::Clamp01(alpha + static_cast<float>(fadeDir) * fadeSpeed * Time::deltaTime());
    Debug::Log(Decimal(alpha));
}
