/*
 * Static helpers that keep no state of their own; the caller owns the list of drawn numbers and
 * passes it in again. Both number draws share DrawUnique, which first establishes that a free
 * value exists and only then loops on the random source. The LookAt functions turn an atan2 angle
 * into a rotation about one axis. The two name searches recurse through child transforms, one
 * returning its first hit, the other reporting hits through a callback.
 */
#include "Components/Helper/GameBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/Core/Log.h"
#include "platform/Core/Random.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Material.h"
#include "platform/UI/Canvas.h"
#include "platform/UI/EventSystem.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Fading mode of the standard lit shader.
constexpr float kFadeMode = 2;
constexpr int kBlendSrcAlpha = 5;
constexpr int kBlendOneMinusSrcAlpha = 10;

// The smallest and largest value Random::Range(0, maxNum) can give.
void DrawRange(int maxNum, int64_t& lo, int64_t& hi) {
    if (maxNum > 0) {
        lo = 0;
        hi = maxNum - 1;
    } else if (maxNum == 0) {
        lo = hi = 0;
    } else {
        // The bound is excluded on the negative side too: -5 gives -4..0. The 64-bit type keeps
        // the count of values from overflowing for the lowest int.
        lo = int64_t{maxNum} + 1;
        hi = 0;
    }
}

// Draws until map(r) is not in list; -1 (logged) when no draw can give such a value. `map` is
// one-to-one over the range, so a range with more numbers than the list has values always has
// a free one; a smaller range is checked number by number.
template <class Map>
int DrawUnique(int maxNum, std::vector<int>& list, Map map) {
    int64_t lo = 0, hi = 0;
    DrawRange(maxNum, lo, hi);
    const std::set<int> listed(list.begin(), list.end());
    // The set has dropped duplicates. With maxNum 3 and {0, 1} listed, 3 numbers exceed 2 values,
    // so one is free without a scan; with {0, 1, 7, 9} the scan below has to find 2.
    bool anyFree = hi - lo + 1 > static_cast<int64_t>(listed.size());
    for (int64_t r = lo; !anyFree && r <= hi; ++r)
        anyFree = !listed.contains(map(static_cast<int>(r)));
    if (!anyFree) {
        Debug::Log("GameBehaviour: UniqueRandomNumber has no number left below " +
                   std::to_string(maxNum));
        return -1;
    }
    for (;;) {
        const int value = map(Random::Range(0, maxNum));
        if (!listed.contains(value)) {
            list.push_back(value);
            return value;
        }
    }
}

float Degrees(float radians) {
    return radians * kDegreesPerRadian;
}

}  // namespace

std::vector<GameObject*> GameBehaviour::FindSceneObjectsWithTagInChild(
    GameObject* parentSceneObject, const std::string& tag) {
    std::vector<GameObject*> found;
    Transform* parent = parentSceneObject->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        if (child->tag == tag) found.push_back(child);
    }
    return found;
}

int GameBehaviour::UniqueRandomNumber(int maxNum, std::vector<int>& list) {
    return DrawUnique(maxNum, list, [](int r) { return r; });
}

int GameBehaviour::UniqueRandomNumber(int maxNum, int /*offset*/, std::vector<int>& list) {
    // Doubled in unsigned arithmetic: wraps like the int it stands for, without overflow.
    return DrawUnique(maxNum, list,
                      [](int r) { return static_cast<int>(static_cast<uint32_t>(r) * 2u); });
}

Quaternion GameBehaviour::LookAt(Vector3 current, Vector3 target) {
    return LookAt(target - current);
}

Quaternion GameBehaviour::LookAt(Vector3 dir) {
    // Height is ignored: dir (1, 5, 0) gives atan2(1, 0), a turn of 90 degrees.
    return Quaternion::AngleAxis(Degrees(std::atan2(dir.x, dir.z)), Vector3::up);
}

Quaternion GameBehaviour::LookAt2(Vector3 current, Vector3 target) {
    const Vector3 d = target - current;
    // Negating x puts the zero angle on the left: a target at offset (-1, 0) gives 0 degrees, one
    // straight above gives 90.
    return Quaternion::AngleAxis(Degrees(std::atan2(d.y, -d.x)), Vector3::forward);
}

void GameBehaviour::SetAlphaRendererMode(Material* material) {
    material->SetFloat("_Mode", kFadeMode);
    // An alpha of 0.25 mixes a quarter of the surface with three quarters of what is already
    // drawn, which is why the queue set below comes after opaque objects.
    material->SetInt("_SrcBlend", kBlendSrcAlpha);
    material->SetInt("_DstBlend", kBlendOneMinusSrcAlpha);
    // Without depth writes, the faded surface does not hide things drawn later behind it.
    material->SetInt("_ZWrite", 0);
    material->DisableKeyword("_ALPHATEST_ON");
    material->EnableKeyword("_ALPHABLEND_ON");
    material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
    material->renderQueue = Material::kTransparentQueue;
}

bool GameBehaviour::IsPointerOverUIObject(Canvas* canvas, Vector2 screenPosition) {
    auto* raycaster = canvas->GetComponent<GraphicRaycaster>();
    if (!raycaster) return false;
    PointerEventData pointer(EventSystem::current());
    pointer.position = screenPosition;
    std::vector<RaycastResult> results;
    raycaster->Raycast(pointer, results);
    return !results.empty();
}

Transform* GameBehaviour::GetChildTransform(Transform* trans, const std::string& name) {
    for (int i = 0; i < trans->childCount(); ++i) {
        Transform* child = trans->GetChild(i);
        // Logged before the test, so the match itself shows up in the log too.
        Debug::Log(child->name());
        if (child->name() == name) return child;
        if (child->childCount() > 0)
            if (Transform* found = GetChildTransform(child, name)) return found;
    }
    return nullptr;
}

void GameBehaviour::GetTransform(Transform* trans, const std::string& name,
                                 const std::function<void(Transform*)>& result) {
    for (int i = 0; i < trans->childCount(); ++i) {
        Transform* child = trans->GetChild(i);
        if (child->name() == name) {
            result(child);
            // Ends this level only; the calling level's loop goes on. With children A (holding an
            // N) and N, a search for N reports A's child first, then the outer N.
            return;
        }
        if (child->childCount() > 0) GetTransform(child, name, result);
    }
}
