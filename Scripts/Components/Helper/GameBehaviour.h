// GameBehaviour: operations on scene objects: tagged children, random numbers not yet drawn,
// rotations that face a point, a material switched to fading, a pointer-over-UI test and two
// searches for descendants by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Core/GameObject.h"
#include "platform/Math/Quaternion.h"
#include "platform/Math/Vector2.h"
#include "platform/Math/Vector3.h"

class Canvas;
class Material;

class GameBehaviour {
public:
    // The direct children (one level only, in child order) whose tag is exactly `tag`.
    static std::vector<GameObject*> FindSceneObjectsWithTagInChild(GameObject* parentSceneObject,
                                                                   const std::string& tag);
    // Draws r = Random::Range(0, maxNum) until r is not in `list`, appends it and returns it.
    // When every number that the range can give is in `list` already: -1, one log line, and the
    // list is left alone.
    static int UniqueRandomNumber(int maxNum, std::vector<int>& list);
    // As above, but the number tested, appended and returned is 2 x r; `offset` is not read.
    static int UniqueRandomNumber(int maxNum, int offset, std::vector<int>& list);

    // A turn about the world up axis that points forward from `current` toward `target` in the
    // horizontal plane; LookAt(dir) points forward along dir.
    static Quaternion LookAt(Vector3 current, Vector3 target);
    static Quaternion LookAt(Vector3 dir);
    // A turn about the world forward axis by atan2(dy, -dx) of target - current.
    static Quaternion LookAt2(Vector3 current, Vector3 target);

    // Switches a standard-lit material to its fading transparent mode: "_Mode" 2, blend factors
    // source alpha / one minus source alpha ("_SrcBlend" 5, "_DstBlend" 10), "_ZWrite" 0, the
    // keyword "_ALPHABLEND_ON" on and "_ALPHATEST_ON", "_ALPHAPREMULTIPLY_ON" off, render queue
    // 3000.
    static void SetAlphaRendererMode(Material* material);

    // Whether a raycast target of `canvas` (through the graphic raycaster on its object) lies
    // under `screenPosition` (pixels, bottom-left origin). False when the canvas has no
    // raycaster.
    static bool IsPointerOverUIObject(Canvas* canvas, Vector2 screenPosition);

    // The first descendant named `name`, depth first in child order (a child before its own
    // children, those before its later siblings); nullptr when none. Logs the name of every child
    // it visits, one line each.
    static Transform* GetChildTransform(Transform* trans, const std::string& name);
    // Calls `result` once for each level of the tree at which a child named `name` is met: at
    // each level the children are walked in order, descending into those with children of their
    // own, until the first child of that name, after which that level's later children are left
    // out. Depth-first order; nothing is logged.
    static void GetTransform(Transform* trans, const std::string& name,
                             const std::function<void(Transform*)>& result);
};
