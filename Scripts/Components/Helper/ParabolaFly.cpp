/*
 * Turns a root's markers into consecutive arcs and maps a time to a point on them. The constructor
 * fixes the markers and the number of arcs; RefreshTransforms then has to run before any timing or
 * position query, since it fills in the arcs and their durations. Queries find the arc by
 * subtracting durations one after another and pass the remaining share to that arc.
 */
#include "Components/Helper/ParabolaFly.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"

ParabolaFly::ParabolaFly(Transform* ParabolaRoot) {
    if (!ParabolaRoot) throw std::runtime_error("ParabolaFly: no ParabolaRoot");
    std::vector<Transform*> markers = ParabolaRoot->GetComponentsInChildren<Transform>(false);
    std::erase(markers, ParabolaRoot);
    // Names compare as text, so "P10" comes before "P2"; markers with equal names keep the order
    // in which they were found.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Transform* l, const Transform* r) { return l->name() < r->name(); });
    // Zero is even, so an empty root is rejected too and the subtraction below can't wrap around.
    // One marker gives no arcs, five give two.
    if (markers.size() % 2 == 0)
        throw std::runtime_error("ParabolaRoot needs odd number of points");
    for (Transform* m : markers) Points.emplace_back(m);
    const size_t arcs = (markers.size() - 1) / 2;
    parabolas.resize(arcs);
    partDuration.resize(arcs);
}

void ParabolaFly::RefreshTransforms(float speed) {
    if (speed <= 0) speed = 1;
    completeDuration = 0;
    for (size_t i = 0; i < parabolas.size(); ++i) {
        parabolas[i].Set(Points[2 * i]->position(), Points[2 * i + 1]->position(),
                         Points[2 * i + 2]->position());
        partDuration[i] = parabolas[i].Length / speed;
        completeDuration += partDuration[i];
    }
}

void ParabolaFly::GetParabolaIndexAtTime(float time, int& parabolaIndex) const {
    float rest = 0;
    GetParabolaIndexAtTime(time, parabolaIndex, rest);
}

void ParabolaFly::GetParabolaIndexAtTime(float time, int& parabolaIndex,
                                         float& timeInParabola) const {
    parabolaIndex = 0;
    timeInParabola = time;
    const int last = static_cast<int>(partDuration.size()) - 1;
    // A time equal to a duration stays in the earlier arc. With durations 2 and 3, time 2 gives
    // arc 0 with rest 2, and time 2.5 gives arc 1 with rest 0.5.
    while (parabolaIndex < last && timeInParabola > partDuration[parabolaIndex]) {
        timeInParabola -= partDuration[parabolaIndex];
        ++parabolaIndex;
    }
}

Vector3 ParabolaFly::GetPositionAtTime(float time) const {
    if (parabolas.empty()) return Points.empty() ? Vector3::zero : Points[0]->position();
    int index = 0;
    float rest = 0;
    GetParabolaIndexAtTime(time, index, rest);
    const Parabola3D& arc = parabolas[index];
    // An arc of no length takes no time: it is at its start (= its end) throughout.
    const float duration = partDuration[index];
    // Converts seconds to length by share: 0.5 s into a 2 s arc of length 8 gives 2.
    return arc.GetPositionAtLength(duration > 0 ? rest / duration * arc.Length : 0);
}

Vector3 ParabolaFly::getHighestPoint(int parabolaIndex) const {
    if (parabolaIndex < 0 || parabolaIndex >= static_cast<int>(parabolas.size())) {
        Debug::LogWarning("ParabolaFly: no arc " + std::to_string(parabolaIndex));
        return Vector3::zero;
    }
    return parabolas[parabolaIndex].getHighestPoint();
}

bool ParabolaFly::HasDegenerateArc() const {
    return std::any_of(parabolas.begin(), parabolas.end(),
                       [](const Parabola3D& p) { return p.Degenerate(); });
}
