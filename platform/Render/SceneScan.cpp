/*
 * Sorts live scene components into per-kind lists that the draw passes can walk without type tests
 * of their own. Run empties the lists, visits each component of each scene object once and asks
 * KindOf for its kind, which Classify works out by dynamic casts. That answer is what makes the
 * static_casts in Run's switch valid, so a new kind needs the enum, Classify and the switch
 * changed together. Meshes, canvases, terrains and lights are filtered here; the other lists take
 * disabled components too.
 */
#include "platform/Render/SceneScan.h"

#include <unordered_map>

#include "platform/Core/SceneObjects.h"
#include "platform/Presentation/Light.h"
#include "platform/Presentation/ParticleSystem.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Terrain.h"
#include "platform/Presentation/TextMesh.h"
#include "platform/Rope/Rope.h"
#include "platform/Scene/TypeRegistry.h"
#include "platform/UI/Canvas.h"

namespace {

enum class Kind { None, Mesh, Rope, Line, Sprite, Particles, Text, Canvas, Terrain, Light };

// The first cast that succeeds decides, so a subclass of a listed type counts as that type, and
// each component lands in at most one list.
Kind Classify(Component* c) {
    if (dynamic_cast<MeshRenderer*>(c)) return Kind::Mesh;
    if (dynamic_cast<Rope*>(c)) return Kind::Rope;
    if (dynamic_cast<LineRenderer*>(c)) return Kind::Line;
    if (dynamic_cast<SpriteRenderer*>(c)) return Kind::Sprite;
    if (dynamic_cast<ParticleSystem*>(c)) return Kind::Particles;
    if (dynamic_cast<TextMesh*>(c)) return Kind::Text;
    if (dynamic_cast<Canvas*>(c)) return Kind::Canvas;
    if (dynamic_cast<Terrain*>(c)) return Kind::Terrain;
    if (dynamic_cast<Light*>(c)) return Kind::Light;
    return Kind::None;
}

// Every component of one registered type has the same C++ type, so its kind is worked out once.
Kind KindOf(Component* c) {
    // Lives as long as the process and is shared by every scan. None is stored as well, so a type
    // that draws nothing costs its nine failed casts once instead of on each visit.
    static std::unordered_map<const TypeInfo*, Kind> kinds;
    const TypeInfo* type = c->typeInfo();
    // Without type info there is no key to store the answer under, so the casts run each time.
    if (!type) return Classify(c);
    auto it = kinds.find(type);
    if (it == kinds.end()) it = kinds.emplace(type, Classify(c)).first;
    return it->second;
}

}  // namespace

void SceneScan::Run() {
    meshes.clear();
    ropes.clear();
    lines.clear();
    sprites.clear();
    particles.clear();
    texts.clear();
    terrains.clear();
    lights.clear();
    rootCanvases.clear();
    for (GameObject* g : AllSceneObjects()) {
        for (const auto& owned : g->components()) {
            Component* c = owned.get();
            if (!c->IsAlive()) continue;
            switch (KindOf(c)) {
                case Kind::Mesh: {
                    auto* r = static_cast<MeshRenderer*>(c);
                    // A disabled renderer is treated as one without a mesh, which lets the next
                    // test reject both. A mesh with no primitive type and zero triangles is
                    // dropped as well.
                    const Mesh* mesh = r->enabled() ? r->mesh() : nullptr;
                    if (mesh && (mesh->primitive().type != PrimitiveType::None ||
                                 mesh->triangleCount() > 0))
                        meshes.push_back(r);
                    break;
                }
                case Kind::Rope:
                    // Pushed without asking enabled(), as are lines, sprites, particles and texts
                    // below; code reading these lists can't assume the component is enabled.
                    ropes.push_back(static_cast<Rope*>(c));
                    break;
                case Kind::Line:
                    lines.push_back(static_cast<LineRenderer*>(c));
                    break;
                case Kind::Sprite:
                    sprites.push_back(static_cast<SpriteRenderer*>(c));
                    break;
                case Kind::Particles:
                    particles.push_back(static_cast<ParticleSystem*>(c));
                    break;
                case Kind::Text:
                    texts.push_back(static_cast<TextMesh*>(c));
                    break;
                case Kind::Canvas: {
                    auto* canvas = static_cast<Canvas*>(c);
                    // A canvas that is not a root is left out, so it has to be reached through its
                    // root.
                    if (canvas->enabled() && canvas->isRootCanvas()) rootCanvases.push_back(canvas);
                    break;
                }
                case Kind::Terrain: {
                    auto* t = static_cast<Terrain*>(c);
                    if (t->enabled() && t->terrainData()) terrains.push_back(t);
                    break;
                }
                case Kind::Light: {
                    auto* l = static_cast<Light*>(c);
                    if (l->enabled()) lights.push_back(l);
                    break;
                }
                case Kind::None:
                    break;
            }
        }
    }
}
