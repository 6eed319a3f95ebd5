// The objects of loaded scenes, as game code reaches them with plain calls (`Destroy(gameObject)`,
// `FindObjectOfType<T>()`): destroying, keeping across loads and finding.
#pragma once

#include <string>
#include <vector>

#include "platform/Core/GameObject.h"

// Destroys the object (with its children) or the component at the end of the frame, or after
// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0);
// Destroys at once: OnDisable and OnDestroy run inside this call and handles test false after it.
void DestroyImmediate(Object* object);
// Moves a root object into the scene that survives single loads.
void DontDestroyOnLoad(GameObject* object);
// Objects of loaded scenes (templates never), in creation order.
std::vector<GameObject*> AllSceneObjects(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* g : AllSceneObjects(includeInactive))
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* g : AllSceneObjects(includeInactive))
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
}
// The first active object of a loaded scene with this name.
GameObject* FindGameObject(const std::string& name);
