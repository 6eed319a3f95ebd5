#include "Components/CustomOutline.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<CustomOutline, Shadow> registration("CustomOutline", 0, [](auto& t) {
    t.Field("m_size", &CustomOutline::m_size)
        .Field("glintEffect", &CustomOutline::glintEffect)
        .Field("glintVertex", &CustomOutline::glintVertex)
        .Field("glintWidth", &CustomOutline::glintWidth)
        .Field("glintColor", &CustomOutline::glintColor);
});

constexpr int kVerticesPerQuad = 6;
// Outline offsets in units of s, in drawing order: the diagonals, then the axes.
constexpr float kDiagonal = 1;
constexpr float kAxis = 1.5f;
constexpr float kOffsets[8][2] = {{kDiagonal, kDiagonal},
                                  {kDiagonal, -kDiagonal},
                                  {-kDiagonal, kDiagonal},
                                  {-kDiagonal, -kDiagonal},
                                  {0, kAxis},
                                  {kAxis, 0},
                                  {-kAxis, 0},
                                  {0, -kAxis}};

// Which vertex positions of a quad the glint colours: r = (k + centre) % 6 for k in -width..width,
// where % truncates toward zero (so a sum of -1 gives -1) and r is then limited to 0..6: every
// negative sum lands on 0, not on 5. Sums from 0 on repeat after six, so the walk stays short
// however wide the glint.
std::array<bool, kVerticesPerQuad> GlintPositions(int centre, int width) {
    std::array<bool, kVerticesPerQuad> covered{};
    const int64_t lo = int64_t{centre} - width, hi = int64_t{centre} + width;
    if (lo > hi) return covered;
    if (lo < 0) covered[0] = true;
    const int64_t from = std::max<int64_t>(lo, 0);
    for (int64_t sum = from; sum <= std::min<int64_t>(hi, from + kVerticesPerQuad - 1); ++sum)
        covered[static_cast<size_t>(sum % kVerticesPerQuad)] = true;
    return covered;
}

}  // namespace

void CustomOutline::ModifyMesh(std::vector<UIVertex>& vertices) {
    if (!isActiveAndEnabled()) return;
    const size_t count = vertices.size();
    vertices.reserve(count * 5);

    if (glintEffect) {
        // Vertex colours are 8 bits a channel in a UI mesh.
        const Color glint = static_cast<Color>(Color32(glintColor));
        const auto covered = GlintPositions(glintVertex, glintWidth);
        for (size_t i = 0; i < count; ++i)
            if (covered[i % kVerticesPerQuad]) vertices[i].color = glint;
    }

    size_t start = 0, end = count;
    for (const auto& offset : kOffsets) {
        ApplyShadow(vertices, effectColor, start, end, offset[0] * m_size, offset[1] * m_size);
        start = end;
        end = vertices.size();
    }
}
