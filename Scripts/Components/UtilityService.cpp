/*
 * Answers questions about time, the build's scene list and points around a centre. Nothing is kept
 * between calls, so the functions can be used in any order. The two position functions share
 * PlaneDistance, which ignores z, but treat z differently: ClampRadius scales it with the rest of
 * the offset, while MoveAround rebuilds it from the direction.
 */
#include "Components/UtilityService.h"

#include <cmath>

#include "platform/Scene/SceneManager.h"

namespace {
// Below this length an offset has no direction.
constexpr float kZeroLength = 1e-5f;

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// The text between the last '/' and the last '.' of a build path.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot before start belongs to a folder, as in "a.b/Main", and must not end the name, which
    // then runs to the end of the path. For "Scenes/Main.unity" start is 7 and dot 11, giving
    // "Main".
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) dot = path.size();
    return path.substr(start, dot - start);
}

float PlaneDistance(const Vector3& offset) {
    return std::sqrt(offset.x * offset.x + offset.y * offset.y);
}
}  // namespace

double UtilityService::GetAbsTimeDifference(const DateTime& dateTime) {
    return std::fabs((dateTime - Clock::Now()).TotalSeconds());
}

bool UtilityService::DoesSceneExist(const std::string& name) {
    if (name.empty()) return false;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        if (EqualsIgnoringAsciiCase(name, FileNameOf(SceneUtility::GetScenePathByBuildIndex(i))))
            return true;
    }
    return false;
}

Vector3 UtilityService::ClampRadius(const Vector3& currentPosition, const Vector3& centerPosition,
                                    float radius) {
    const Vector3 offset = currentPosition - centerPosition;
    const float d = PlaneDistance(offset);
    // Offset (6, 8, 5) with radius 5 has d = 10, so it is halved to (3, 4, 2.5).
    if (d > radius) return centerPosition + offset * (radius / d);
    return currentPosition;
}

Vector3 UtilityService::MoveAround(const Vector3& currentPosition, const Vector3& centerPosition,
                                   const Vector3& radius) {
    const Vector3 offset = currentPosition - centerPosition;
    Vector3 result = currentPosition;
    const float d = PlaneDistance(offset);
    if (d > radius.x) {
        result.x = centerPosition.x + offset.x * (radius.x / d);
        result.y = centerPosition.y + offset.y * (radius.x / d);
    }
    const float length = offset.magnitude();
    // The full 3D length of the unclamped offset is used here, not d. Offset (3, 0, 4) gives 0.8,
    // so a radius.z of 10 puts z 8 above the centre. The guard avoids a division by zero at the
    // centre itself.
    const float unitZ = length > kZeroLength ? offset.z / length : 0.0f;
    result.z = centerPosition.z + radius.z * unitZ;
    return result;
}
