// SceneScan: one pass over the active objects of the loaded scenes that sorts out the components
// the renderer draws, in creation order. Pointers are valid until the end of the frame.
#pragma once

#include <vector>

class Canvas;
class Component;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Rope;
class SpriteRenderer;
class Terrain;
class TextMesh;

class SceneScan {
public:
    std::vector<MeshRenderer*> meshes;  // enabled, with a primitive or a mesh of triangles
    std::vector<Terrain*> terrains;     // enabled, with data
    std::vector<Light*> lights;         // enabled
    std::vector<Rope*> ropes;
    std::vector<LineRenderer*> lines;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystem*> particles;
    std::vector<TextMesh*> texts;
    std::vector<Canvas*> rootCanvases;  // active and enabled

    // Empties the lists (keeping their storage) and fills them from the running scenes.
    void Run();
};
