#include "platform/Render/SolidPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Camera/Camera.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/Material.h"
#include "platform/Presentation/Mesh.h"
#include "platform/Presentation/Renderer.h"
#include "platform/Presentation/Terrain.h"
#include "platform/Render/TextureCache.h"

namespace {

constexpr float kAmbient = 0.35f;
const Color kGrass(0.42f, 0.62f, 0.33f, 1);

// Red goes into the lowest byte. Over and Composite take pixels apart by the same shifts, so the
// three must change together.
uint32_t PackRgba(RgbaColor c) {
    return uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16 | uint32_t{c.a} << 24;
}

Color SurfaceColour(const Material* m) {
    return m ? m->color() : Color::white;
}

// Source over destination with straight alpha, bytes R, G, B, A.
uint32_t Over(uint32_t dst, RgbaColor s) {
    const uint32_t da = dst >> 24;
    const uint32_t sa = s.a;
    // Adding 127 before dividing by 255 rounds to nearest. With source alpha 128 over an opaque
    // pixel this gives 128 + (255 * 127 + 127) / 255 = 255, so an opaque pixel stays opaque.
    const uint32_t outA = sa + (da * (255 - sa) + 127) / 255;
    // Two fully clear pixels give a clear one; without this exit the channels would divide by
    // zero.
    if (outA == 0) return 0;
    auto channel = [&](uint32_t sc, int shift) {
        const uint32_t dc = (dst >> shift) & 0xFFu;
        // Each colour counts by its own alpha, and the division by outA makes the result straight
        // alpha again. Over a clear pixel da is 0 and the source colour comes out unchanged. The
        // sum is at most 2 * 255^3, about 33 million, which fits 32 bits.
        const uint32_t num = sc * sa * 255 + dc * da * (255 - sa);
        return (num + outA * 255 / 2) / (outA * 255);
    };
    return channel(s.r, 0) | channel(s.g, 8) << 8 | channel(s.b, 16) << 16 | outA << 24;
}

}  // namespace

void SolidPass::Begin(int width, int height) {
    // A turned screen keeps its pixel count, so the size itself must be compared: the last
    // frame's extent means nothing in rows of another width.
    const bool resized = std::max(0, width) != width_ || std::max(0, height) != height_;
    // A negative size counts as 0, which leaves an empty layer and makes Render return early.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    constexpr float kNothing = -std::numeric_limits<float>::infinity();
    if (resized || colour_.size() != n) {
        // Minus infinity is farther than any finite depth, so the first triangle to reach a pixel
        // passes the depth test.
        colour_.assign(n, 0);
        depth_.assign(n, kNothing);
    } else if (!extent_.empty()) {
        // Only what the last frame drew needs clearing: depth is written only where an opaque
        // pixel is drawn, which the extent takes in.
        for (int y = extent_.y0; y < extent_.y1; ++y) {
            const ptrdiff_t start = static_cast<ptrdiff_t>(y) * width_ + extent_.x0;
            std::fill_n(colour_.begin() + start, extent_.x1 - extent_.x0, 0u);
            std::fill_n(depth_.begin() + start, extent_.x1 - extent_.x0, kNothing);
        }
    }
    // An inside-out extent: it reads as empty, and the min and max in Fill turn it into the true
    // bounds at the first drawn row. It must be reset after the clearing above, which still needs
    // the old one.
    extent_ = {width_, height_, 0, 0};
    triangles_ = 0;
    seeThrough_.clear();
}

void SolidPass::Render(const Camera& camera, int width, int height, float scaleX, float scaleY,
                       const Light& light, const Solids& solids, TextureCache& textures) {
    // This comes before the early return, so a frame without solids still wipes the picture of the
    // last one.
    Begin(width, height);
    const auto& meshes = solids.meshes;
    const auto& terrains = solids.terrains;
    // A board without solids costs nothing here.
    if (width_ == 0 || height_ == 0 ||
        (meshes.empty() && terrains.empty() && solids.sprites.empty()))
        return;
    const Matrix4x4 view = camera.worldToCameraMatrix();
    projection_ = camera.projectionMatrix();
    orthographic_ = camera.orthographic;
    near_ = camera.nearClipPlane;
    far_ = camera.farClipPlane;
    const Rect r = camera.pixelRect();
    viewX_ = r.x * scaleX;
    viewW_ = r.width * scaleX;
    // Target rows run down from the top; the camera's rect counts up from the bottom.
    viewY_ = static_cast<float>(height_) - (r.y + r.height) * scaleY;
    viewH_ = r.height * scaleY;
    // Normals are taken from camera-space corners, so the light is turned into camera space too.
    // The minus makes it point towards the light, which gives a positive dot product on lit faces.
    toLight_ = (-view.MultiplyVector(light.direction)).normalized();
    lightColour_ = light.color * light.intensity;

    for (MeshRenderer* renderer : meshes) {
        const Mesh* mesh = renderer->mesh();
        if (!mesh) continue;
        const Matrix4x4 local = renderer->transform()->localToWorldMatrix();
        const Matrix4x4 m = view * local;
        // A negative determinant, as from a scale of (-1, 1, 1), reverses the winding of each
        // triangle. Swapping two corners below turns the fronts outwards again; otherwise the mesh
        // would show its inside.
        const bool mirrored = local.determinant() < 0;
        scratch_.clear();
        // Each vertex is transformed once here and then shared by index among the triangles of all
        // submeshes.
        for (const Vector3& v : mesh->vertices()) scratch_.push_back(m.MultiplyPoint3x4(v));
        const auto& slots = renderer->sharedMaterials;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // When there are fewer slots than submeshes the last slot serves the rest: with 2
            // slots, submesh 2 takes slot 1.
            const Material* material =
                slots.empty() ? nullptr
                              : slots[std::min(static_cast<size_t>(s), slots.size() - 1)].TryGet();
            const Color base = SurfaceColour(material);
            const bool seeThrough = material && material->transparent();
            if (seeThrough && base.a <= 0) continue;
            const std::vector<int>& t = mesh->GetTriangles(s);
            // One or two indices left over at the end form no triangle and are ignored.
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3& a = scratch_[static_cast<size_t>(t[i])];
                const Vector3& b = scratch_[static_cast<size_t>(t[i + 1])];
                const Vector3& c = scratch_[static_cast<size_t>(t[i + 2])];
                if (mirrored)
                    Triangle(a, c, b, base, seeThrough);
                else
                    Triangle(a, b, c, base, seeThrough);
            }
        }
    }

    for (Terrain* terrain : terrains) {
        const TerrainData* data = terrain->terrainData();
        if (!data) continue;
        const Material* material = terrain->materialTemplate.TryGet();
        const Color base = material ? material->color() : kGrass;
        const bool seeThrough = material && material->transparent();
        const int n = data->heightmapResolution();
        const Vector3 corner = terrain->GetPosition(), size = data->size();
        // n samples span n - 1 cells, so the last sample lands on the far edge: with n = 3 the
        // step is 0.5 and the samples lie at 0, 0.5 and 1 times the size.
        const float step = 1.0f / static_cast<float>(n - 1);
        scratch_.clear();
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                scratch_.push_back(view.MultiplyPoint3x4(
                    corner + Vector3(static_cast<float>(x) * step * size.x, data->GetHeight(x, z),
                                     static_cast<float>(z) * step * size.z)));
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x) {
                // Samples were pushed row by row along x, so the neighbour in z lies n entries
                // further on.
                const auto at = [&](int dx, int dz) {
                    return scratch_[static_cast<size_t>((z + dz) * n + x + dx)];
                };
                // The cell's two triangles meet on its diagonal from (x, z) to (x + 1, z + 1),
                // as TerrainData samples them; both face up.
                Triangle(at(0, 0), at(1, 1), at(1, 0), base, seeThrough);
                Triangle(at(0, 0), at(0, 1), at(1, 1), base, seeThrough);
            }
    }

    for (const SpriteRenderer* sprite : solids.sprites) Sprite(*sprite, view, textures);

    // The stable sort keeps equally distant triangles in the order they were queued, so their
    // blending does not flicker from frame to frame.
    std::stable_sort(
        seeThrough_.begin(), seeThrough_.end(),
        [](const SeeThrough& p, const SeeThrough& q) { return p.farthest > q.farthest; });
    // The queue holds pointers to the sprites' images, so these must stay valid until this loop
    // has run, even while pictures for later sprites are fetched.
    for (const SeeThrough& s : seeThrough_) Fill(s.v[0], s.v[1], s.v[2], s.color, true, s.image);
}

void SolidPass::Sprite(const SpriteRenderer& sprite, const Matrix4x4& view,
                       TextureCache& textures) {
    const ::Sprite* s = sprite.sprite.TryGet();
    if (!s) return;
    const Vector2 size = s->size();
    const Matrix4x4 m = view * sprite.transform()->localToWorldMatrix();
    const Texture* asset = s->texture.TryGet();
    const RgbaImage* image = textures.Pixels(asset);
    RgbaColor tint = RgbaColor::From(sprite.color);
    // A picture that cannot be read shows as the painter shows it.
    if (asset && !image) tint = RgbaColor{255, 0, 255, tint.a};
    // Testing the rounded byte also drops sprites whose alpha is above zero but too small to show.
    if (tint.a == 0) return;
    // The sprite's rectangle of the texture (its y counts from the bottom), flipped as asked.
    float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
    // Without a usable rectangle the whole texture is shown, as set by the defaults above.
    if (asset && s->rect.width > 0 && s->rect.height > 0 && asset->width > 0 && asset->height > 0) {
        const auto w = static_cast<float>(asset->width), h = static_cast<float>(asset->height);
        u0 = s->rect.x / w;
        u1 = (s->rect.x + s->rect.width) / w;
        // Texture rows count from the top, so the rectangle is turned over: in a texture 64 high,
        // y = 16 and height 32 give vBottom = 1 - 0.25 = 0.75 and vTop = 1 - 0.75 = 0.25.
        vBottom = 1 - s->rect.y / h;
        vTop = 1 - (s->rect.y + s->rect.height) / h;
    }
    // Flipping exchanges texture positions only; the corners, and with them place and depth, stay
    // as they are.
    if (sprite.flipX) std::swap(u0, u1);
    if (sprite.flipY) std::swap(vBottom, vTop);
    // Lower left, upper left, upper right, lower right.
    const Corner quad[4] = {{m.MultiplyPoint3x4({-0.5f * size.x, -0.5f * size.y, 0}), u0, vBottom},
                            {m.MultiplyPoint3x4({-0.5f * size.x, 0.5f * size.y, 0}), u0, vTop},
                            {m.MultiplyPoint3x4({0.5f * size.x, 0.5f * size.y, 0}), u1, vTop},
                            {m.MultiplyPoint3x4({0.5f * size.x, -0.5f * size.y, 0}), u1, vBottom}};
    const Corner halves[2][3] = {{quad[0], quad[1], quad[2]}, {quad[2], quad[3], quad[0]}};
    // Sprites do not go through Triangle, so they meet neither its front test nor its shading.
    for (const Corner(&t)[3] : halves) {
        ScreenVertex v[4];
        float z[4];
        const int count = ClipAndProject(t, v, z);
        for (int i = 1; i + 1 < count; ++i)
            seeThrough_.push_back(
                {{v[0], v[i], v[i + 1]}, tint, std::max({z[0], z[i], z[i + 1]}), image});
    }
}

int SolidPass::ClipAndProject(const Corner (&in)[3], ScreenVertex (&out)[4], float (&z)[4]) const {
    // Only a triangle with all corners past the far plane is dropped. One that crosses the plane
    // is drawn whole.
    if (in[0].at.z > far_ && in[1].at.z > far_ && in[2].at.z > far_) return 0;
    // Cutting by one plane leaves at most four corners: one corner outside gives two kept and two
    // cut points, two outside give one kept and two cut.
    Corner kept[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const Corner &p = in[i], &q = in[(i + 1) % 3];
        const bool pIn = p.at.z >= near_, qIn = q.at.z >= near_;
        if (pIn) kept[count++] = p;
        if (pIn != qIn) {
            // The ends lie on different sides of the plane, so the divisor is not zero. With near
            // 0.3 and ends at z = 0.1 and 0.5, t is 0.2 / 0.4 = 0.5. Position and texture are
            // still linear here, which is why cutting precedes the projection.
            const float t = (near_ - p.at.z) / (q.at.z - p.at.z);
            kept[count++] = {p.at + (q.at - p.at) * t, p.u + (q.u - p.u) * t,
                             p.v + (q.v - p.v) * t};
        }
    }
    if (count < 3) return 0;
    for (int i = 0; i < count; ++i) {
        out[i] = Project(kept[i]);
        z[i] = kept[i].at.z;
    }
    return count;
}

SolidPass::ScreenVertex SolidPass::Project(const Corner& corner) const {
    const Vector3 q = corner.at;
    const Vector4 clip = projection_ * Vector4(q.x, q.y, q.z, 1);
    const double w = orthographic_ ? 1.0 : static_cast<double>(clip.w);
    ScreenVertex v;
    // Clip x from -1 to 1 spans the view from left to right. Below, y is subtracted instead, so
    // clip y = 1 lands on the top row.
    v.x = static_cast<double>(viewX_) +
          (static_cast<double>(clip.x) / w * 0.5 + 0.5) * static_cast<double>(viewW_);
    v.y = static_cast<double>(viewY_) +
          (0.5 - static_cast<double>(clip.y) / w * 0.5) * static_cast<double>(viewH_);
    // 1 / z runs linearly across a perspective picture; z itself across an orthographic one.
    v.depth = orthographic_ ? -q.z : 1.0f / q.z;
    // Texture positions run linearly only over depth in perspective.
    const double k = orthographic_ ? 1.0 : static_cast<double>(v.depth);
    // In perspective u / z is stored, and the texel lookup in Fill divides by the interpolated 1 /
    // z to get u back. A corner at z = 2 with u = 1 stores 0.5.
    v.u = static_cast<double>(corner.u) * k;
    v.v = static_cast<double>(corner.v) * k;
    return v;
}

void SolidPass::Triangle(Vector3 a, Vector3 b, Vector3 c, const Color& base, bool seeThrough) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    // Fronts only: the normal turned towards the eye.
    const float facing = orthographic_ ? -n.z : -Vector3::Dot(n, a);
    // Written as a negation so that NaN is dropped along with back faces. A triangle without area
    // has a zero normal and ends here too, before it is normalized.
    if (!(facing > 0)) return;
    const float lambert = std::max(0.0f, Vector3::Dot(n.normalized(), toLight_));
    // A face whose normal is 60 degrees off the light has lambert 0.5 and gets 0.35 + 0.65 * 0.5 =
    // 0.675.
    const float shade = kAmbient + (1 - kAmbient) * lambert;
    Color lit(base.r * shade * lightColour_.r, base.g * shade * lightColour_.g,
              base.b * shade * lightColour_.b, seeThrough ? base.a : 1);
    const RgbaColor colour = RgbaColor::From(lit);

    const Corner corners[3] = {{a, 0, 0}, {b, 0, 0}, {c, 0, 0}};
    ScreenVertex v[4];
    float z[4];
    const int count = ClipAndProject(corners, v, z);
    // What clipping left is a convex polygon, split into triangles around v[0]. All parts share
    // the colour found before clipping, so no cut shows in the shading.
    for (int i = 1; i + 1 < count; ++i) {
        if (seeThrough)
            seeThrough_.push_back(
                {{v[0], v[i], v[i + 1]}, colour, std::max({z[0], z[i], z[i + 1]})});
        else
            Fill(v[0], v[i], v[i + 1], colour, false);
    }
}

void SolidPass::Fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                     RgbaColor color, bool blend, const RgbaImage* image) {
    double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(area != 0) || !std::isfinite(area)) return;
    const ScreenVertex* v[3] = {&a, &b, &c};
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const double minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const double minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Pixels whose centre lies inside.
    const int x0 = static_cast<int>(std::max(0.0, std::ceil(minX - 0.5)));
    const int x1 = static_cast<int>(std::min(static_cast<double>(width_), std::ceil(maxX - 0.5)));
    const int y0 = static_cast<int>(std::max(0.0, std::ceil(minY - 0.5)));
    const int y1 = static_cast<int>(std::min(static_cast<double>(height_), std::ceil(maxY - 0.5)));
    if (x0 >= x1 || y0 >= y1) return;
    ++triangles_;

    // Edge k is opposite corner k; its function is positive inside. An edge exactly through a
    // pixel centre owns it only when it is a top or left edge, so shared edges paint once.
    struct EdgeFn {
        double dx, dy, c;
        double inverseDx;  // for the rows' rough spans only
        bool owns;
    } e[3];
    for (int k = 0; k < 3; ++k) {
        const ScreenVertex& p = *v[(k + 1) % 3];
        const ScreenVertex& q = *v[(k + 2) % 3];
        EdgeFn& f = e[k];
        f.dx = -(q.y - p.y);
        f.dy = q.x - p.x;
        f.c = -(f.dx * p.x + f.dy * p.y);
        f.inverseDx = f.dx != 0 ? 1 / f.dx : 0;
        f.owns = (q.y == p.y && q.x < p.x) || q.y < p.y;
    }
    const uint32_t packed = PackRgba(color.WithAlpha(255));
    const double inverseArea = 1.0 / area;
    // Depth is a plane across the screen: its step along a row, from the barycentric weights.
    double depthStep = 0;
    for (int k = 0; k < 3; ++k) depthStep += e[k].dx * static_cast<double>(v[k]->depth);
    depthStep *= inverseArea;
    // The nearest texel, tinted, where the weights put a pixel.
    const double us[3] = {v[0]->u, v[1]->u, v[2]->u}, vs[3] = {v[0]->v, v[1]->v, v[2]->v};
    auto texel = [&](const double(&weight)[3], double depth) {
        double u = 0, t = 0;
        for (int k = 0; k < 3; ++k) {
            u += weight[k] * us[k];
            t += weight[k] * vs[k];
        }
        const double unit = orthographic_ ? inverseArea : inverseArea / depth;
        const auto clampTo = [](double f, int n) {
            if (!(f > 0)) return 0;  // NaN too
            return static_cast<int>(std::min(f * n, static_cast<double>(n - 1)));
        };
        const int tx = clampTo(u * unit, image->width), ty = clampTo(t * unit, image->height);
        const uint8_t* p =
            image->pixels.data() + (static_cast<size_t>(ty) * static_cast<size_t>(image->width) +
                                    static_cast<size_t>(tx)) *
                                       4;
        return RgbaColor{static_cast<uint8_t>((p[0] * color.r + 127) / 255),
                         static_cast<uint8_t>((p[1] * color.g + 127) / 255),
                         static_cast<uint8_t>((p[2] * color.b + 127) / 255),
                         static_cast<uint8_t>((p[3] * color.a + 127) / 255)};
    };
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        // The row's span inside all three edges, a thousandth of a pixel wider each side than
        // the exact bounds (far more than their rounding); the test per pixel below settles
        // the ends.
        double lo = x0, hi = x1;
        // Where every pixel centre lies clearly inside (a thousandth of a pixel from each
        // edge's crossing): those pixels need no test.
        double innerLo = x0, innerHi = x1;
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            const double atZero = e[k].dy * py + e[k].c;  // the edge function at x = 0
            // Multiplied by the reciprocal: a rounding apart from the quotient, well inside
            // the margin.
            const double crossing = -atZero * e[k].inverseDx;
            if (e[k].dx > 0) {
                lo = std::max(lo, crossing - 0.501);
                innerLo = std::max(innerLo, crossing - 0.499);
            } else if (e[k].dx < 0) {
                hi = std::min(hi, crossing + 0.501);
                innerHi = std::min(innerHi, crossing - 0.501);
            } else {
                empty = empty || atZero < 0;
                if (!(atZero > 0)) innerHi = innerLo - 1;  // on the edge: test them all
            }
        }
        if (empty || !(lo < hi)) continue;
        const int from = static_cast<int>(std::ceil(lo));
        const int to = std::min(x1, static_cast<int>(hi));
        double w[3];
        for (int k = 0; k < 3; ++k) w[k] = e[k].dx * (from + 0.5) + e[k].dy * py + e[k].c;
        double depth =
            (w[0] * static_cast<double>(v[0]->depth) + w[1] * static_cast<double>(v[1]->depth) +
             w[2] * static_cast<double>(v[2]->depth)) *
            inverseArea;
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width_);
        int drawnFrom = to, drawnTo = from;
        if (!image && !blend) {
            // Opaque: the common case, kept tight.
            float* depthRow = depth_.data() + row;
            uint32_t* colourRow = colour_.data() + row;
            // Tested pixels x < testedTo, then untested ones x < testFrom, then tested again.
            int testedTo = to, testFrom = to;
            if (innerLo <= innerHi) {
                testedTo = std::clamp(static_cast<int>(std::ceil(innerLo)), from, to);
                testFrom = std::clamp(static_cast<int>(std::floor(innerHi)) + 1, testedTo, to);
            }
            for (int x = from; x < to; ++x) {
                if (x == testedTo && testFrom > testedTo) {
                    // The clear middle of the row: depth alone decides. The extent takes in
                    // the whole middle when any of it is drawn.
                    const int middle = x;
                    bool any = false;
                    for (; x < testFrom; ++x) {
                        const auto d = static_cast<float>(depth);
                        const bool nearer = d > depthRow[x];
                        depthRow[x] = nearer ? d : depthRow[x];
                        colourRow[x] = nearer ? packed : colourRow[x];
                        any = any || nearer;
                        depth += depthStep;
                    }
                    if (any) {
                        drawnFrom = std::min(drawnFrom, middle);
                        drawnTo = std::max(drawnTo, testFrom);
                    }
                    if (x == to) break;
                    for (int k = 0; k < 3; ++k) w[k] = e[k].dx * (x + 0.5) + e[k].dy * py + e[k].c;
                }
                const bool inside = (w[0] > 0 || (w[0] == 0 && e[0].owns)) &&
                                    (w[1] > 0 || (w[1] == 0 && e[1].owns)) &&
                                    (w[2] > 0 || (w[2] == 0 && e[2].owns));
                if (inside) {
                    const auto d = static_cast<float>(depth);
                    if (d > depthRow[x]) {
                        depthRow[x] = d;
                        colourRow[x] = packed;
                        if (drawnFrom == to) drawnFrom = x;
                        drawnTo = x + 1;
                    }
                }
                for (int k = 0; k < 3; ++k) w[k] += e[k].dx;
                depth += depthStep;
            }
        } else {
            for (int x = from; x < to; ++x) {
                bool inside = true;
                for (int k = 0; k < 3; ++k)
                    inside = inside && (w[k] > 0 || (w[k] == 0 && e[k].owns));
                if (inside) {
                    const auto d = static_cast<float>(depth);
                    float& stored = depth_[row + static_cast<size_t>(x)];
                    if (d > stored) {
                        uint32_t& pixel = colour_[row + static_cast<size_t>(x)];
                        if (image) {
                            const RgbaColor t = texel(w, depth);
                            if (t.a > 0) pixel = Over(pixel, t);
                        } else if (blend) {
                            pixel = Over(pixel, color);
                        } else {
                            stored = d;
                            pixel = packed;
                        }
                        drawnFrom = std::min(drawnFrom, x);
                        drawnTo = x + 1;
                    }
                }
                for (int k = 0; k < 3; ++k) w[k] += e[k].dx;
                depth += depthStep;
            }
        }
        if (drawnFrom < drawnTo) {
            extent_.x0 = std::min(extent_.x0, drawnFrom);
            extent_.x1 = std::max(extent_.x1, drawnTo);
            extent_.y0 = std::min(extent_.y0, y);
            extent_.y1 = std::max(extent_.y1, y + 1);
        }
    }
}

// A sixth of the showcase's frame is this loop: it starts on a cache line of its own, so changes
// elsewhere in the program do not move its speed (measured: the showcase at 720x1600 3.62 or
// 3.84 ms from where it fell).
__attribute__((aligned(64))) void SolidPass::Composite(const Rasterizer::Target& target) const {
    if (extent_.empty() || target.width != width_ || target.height != height_) return;
    const Rasterizer raster(target);
    // The layer's own layout: its pixels go as they are.
    const bool same = target.redShift == 0 && target.greenShift == 8 && target.blueShift == 16 &&
                      target.alphaShift == 24;
    // As locals: the stores below may not alias them.
    const int x0 = extent_.x0, x1 = extent_.x1, y1 = extent_.y1;
    for (int y = extent_.y0; y < y1; ++y) {
        const uint32_t* src = colour_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        uint32_t* dst = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int x = x0; x < x1; ++x) {
            const uint32_t s = src[x];
            const uint32_t alpha = s >> 24;
            if (alpha == 0) continue;
            const uint32_t p =
                same ? s | 0xFF000000u
                     : raster.Pack({static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8),
                                    static_cast<uint8_t>(s >> 16), 255});
            dst[x] = alpha == 255 ? p : Rasterizer::Blend(dst[x], p, alpha);
        }
    }
    if (target.damage) target.damage->MarkRect(extent_.x0, extent_.y0, extent_.x1, extent_.y1);
}
