// Instantiate: copies of object trees (scene objects or templates) through the data format.
#pragma once

#include "platform/Core/GameObject.h"
#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector3.h"

// Copies an object tree: the copy is named after the original plus "(Clone)", references inside
// the tree point into the copy, references outside keep pointing where they did. The copy goes
// under `parent` (world position kept) or to the root of the active scene. nullptr (and one log
// line) when the original is missing or its data cannot be copied.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr) {
    const GameObject* source = originalComponent->gameObject();
    int index = 0;
    for (auto* c : source->template GetComponents<T>()) {
        if (c == originalComponent) break;
        ++index;
    }
    GameObject* copy = Instantiate(source, parent);
    if (!copy) return nullptr;
    auto all = copy->template GetComponents<T>();
    return index < static_cast<int>(all.size()) ? all[index] : nullptr;
}
