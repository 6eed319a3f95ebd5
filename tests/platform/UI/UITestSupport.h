// Small UI trees for the UI tests: canvases, rects and scripted pointer input.
#pragma once

#include <string>

#include "platform/Core/Transform.h"
#include "platform/Input/Input.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"
#include "platform/UI/Graphic.h"
#include "platform/UI/RectTransform.h"
#include "support/EngineTest.h"

class UITest : public EngineTest {
protected:
    // A root canvas with a raycaster (the screen is 1080 x 1920 after Init).
    static RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* g = GameObject::Create(name);
        auto* rt = g->AddComponent<RectTransform>();
        g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        g->AddComponent<GraphicRaycaster>();
        return rt;
    }
    // A child pinned at a point of the parent: centre-anchored unless anchors are given.
    static RectTransform* MakeRect(RectTransform* parent, const std::string& name, Vector2 position,
                                   Vector2 size, bool withImage = true) {
        GameObject* g = GameObject::Create(name);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        if (withImage) g->AddComponent<Image>();
        return rt;
    }
    static EventSystem* MakeEventSystem() {
        return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    void Press(Vector2 p) {
        InputQueue::PointerDown(0, p);
        Step();
    }
    void MoveTo(Vector2 p) {
        InputQueue::PointerMove(p);
        Step();
    }
    void Release(Vector2 p) {
        InputQueue::PointerUp(0, p);
        Step();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
};
