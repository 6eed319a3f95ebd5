/*
 * Registers the renderer components with their data fields and manages who owns the materials and
 * meshes they show. Renderer and MeshFilter follow the same scheme: a shared object is copied on
 * first access through material() or mesh(), run-time copies are taken over from Resources, and
 * replaced ones wait in dropped_ until a later frame. Refs only point at objects; the unique_ptrs
 * in kept_, owned_ and dropped_ decide their lifetime. The bounds methods take local boxes through
 * the transform into world space.
 */
#include "platform/Presentation/Renderer.h"

#include <algorithm>

#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
#include "platform/Core/Transform.h"
#include "platform/Presentation/AssetData.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<Renderer> rendererType("Renderer", 0, [](auto& t) {
    t.Field("sharedMaterials", &Renderer::sharedMaterials);
    t.Field("sortingOrder", &Renderer::sortingOrder);
});

const RegisterStruct<PrimitiveMesh> primitiveMeshType("PrimitiveMesh", [](auto& s) {
    s.Field("type", &PrimitiveMesh::type);
    s.Field("size", &PrimitiveMesh::size);
});

const RegisterComponent<MeshFilter> meshFilterType("MeshFilter");

// {"type": ..., "size": ...} generates a primitive; anything else is a reference to a mesh.
void ReadMesh(Component& c, const nlohmann::json& j, ReadContext& ctx) {
    auto& filter = static_cast<MeshFilter&>(c);
    // An empty object also counts as a primitive and yields the default shape, type None with size
    // 1, 1, 1.
    if (j.is_object() && (j.contains("type") || j.contains("size") || j.empty())) {
        PrimitiveMesh shape;
        Serializer<PrimitiveMesh>::Read(j, shape, ctx);
        filter.setOwnMesh(Mesh::CreatePrimitive(shape));
        return;
    }
    // A reference to another object's mesh may resolve only once that object exists.
    auto ref = std::make_shared<Ref<Mesh>>();
    platform::detail::AssetRefSerializer<Mesh>::Read(j, *ref, ctx);
    // The lambda shares ownership of the Ref, which would otherwise be gone when this function
    // returns.
    ctx.Defer([&filter, ref] { filter.setSharedMesh(ref->TryGet()); });
}

nlohmann::json WriteMesh(const Component& c, WriteContext& ctx) {
    const Mesh* mesh = static_cast<const MeshFilter&>(c).sharedMesh();
    if (!mesh) return nullptr;
    // A primitive is written by type and size, the form ReadMesh generates from. Once its geometry
    // is edited the type is None, so it is written as a reference instead.
    if (mesh->primitive().type != PrimitiveType::None)
        return Serializer<PrimitiveMesh>::Write(mesh->primitive(), ctx);
    return platform::detail::AssetRefSerializer<Mesh>::Write(Ref<Mesh>(const_cast<Mesh*>(mesh)),
                                                             ctx);
}

const bool meshField = [] {
    // Dereferences the type info of MeshFilter, so this stays below meshFilterType: objects at
    // namespace scope in one file initialize in order.
    TypeRegistry::AddField(*platform::RegisteredType<MeshFilter>::info,
                           {"mesh", ReadMesh, WriteMesh});
    return true;
}();

const RegisterComponent<MeshRenderer, Renderer> meshRendererType("MeshRenderer");

const RegisterComponent<SpriteRenderer, Renderer> spriteRendererType(
    "SpriteRenderer", 0, [](auto& t) {
        t.Field("sprite", &SpriteRenderer::sprite);
        t.Field("color", &SpriteRenderer::color);
        t.Field("flipX", &SpriteRenderer::flipX);
        t.Field("flipY", &SpriteRenderer::flipY);
    });

const RegisterComponent<LineRenderer, Renderer> lineRendererType("LineRenderer", 0, [](auto& t) {
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
});

}  // namespace

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].TryGet();
}

void Renderer::setSharedMaterial(Material* material) {
    if (!dropped_.empty()) FreeDropped();
    Material* previous = sharedMaterial();
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(material);
    else
        sharedMaterials[0] = material;
    // Runs after the slot is overwritten, since DropIfUnused keeps any material a slot still
    // holds.
    if (previous != material) DropIfUnused(previous);
}

void Renderer::Keep(Material* copy) {
    // Disown hands over ownership only for an object Resources holds; for any other material the
    // result is null and the renderer merely borrows it.
    if (std::unique_ptr<Object> taken = Resources::Disown(copy)) {
        taken.release();  // the same object, now held as a Material
        kept_.emplace_back(copy);
    }
}

void Renderer::FreeDropped() {
    // What earlier frames dropped can go now: nothing of theirs can still point at it.
    const int frame = Time::frameCount();
    // A copy dropped in frame 10 survives all of frame 10 and goes at the first sweep in frame 11
    // or later.
    std::erase_if(dropped_, [frame](const auto& d) { return d.first < frame; });
}

void Renderer::DropIfUnused(Material* copy) {
    const int frame = Time::frameCount();
    if (!copy) return;
    // One copy may fill several slots, so it is dropped only when the last of them lets go.
    for (const Ref<Material>& slot : sharedMaterials)
        if (slot.TryGet() == copy) return;
    auto it =
        std::find_if(kept_.begin(), kept_.end(), [copy](const auto& k) { return k.get() == copy; });
    // Not in kept_ means borrowed or already dropped, so there is nothing to free here.
    if (it == kept_.end()) return;
    dropped_.emplace_back(frame, std::move(*it));
    kept_.erase(it);
}

Material* Renderer::OwnCopy(size_t slot) {
    if (!dropped_.empty()) FreeDropped();
    if (slot >= sharedMaterials.size()) return nullptr;
    Material* shared = sharedMaterials[slot].TryGet();
    if (!shared) return nullptr;
    if (ownCopies_.size() < sharedMaterials.size()) ownCopies_.resize(sharedMaterials.size());
    // Still our copy unless someone assigned another material to the slot since.
    if (ownCopies_[slot] && ownCopies_[slot].TryGet() == shared) return shared;
    // Differs from the slot when sharedMaterials, which is public, was assigned directly; the
    // earlier copy is then still in kept_ and is dropped below.
    Material* previous = ownCopies_[slot].TryGet();
    Material* copy = Material::Instantiate(*shared);
    Keep(copy);
    sharedMaterials[slot] = copy;
    ownCopies_[slot] = copy;
    DropIfUnused(previous);
    return copy;
}

Material* Renderer::material() {
    return OwnCopy(0);
}

void Renderer::setMaterial(Material* material) {
    if (ownCopies_.empty()) ownCopies_.resize(1);
    Material* previous = ownCopies_[0].TryGet();
    Keep(material);
    setSharedMaterial(material);
    ownCopies_[0] = material;
    // Covers an own copy that had already left slot 0. If setSharedMaterial has just dropped it,
    // it is no longer in kept_ and this does nothing.
    if (previous != material) DropIfUnused(previous);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

Bounds Renderer::bounds() const {
    // Also the fallback of the mesh and sprite overrides when they have nothing to draw.
    return Bounds(transform()->position(), Vector3::zero);
}

namespace {
// The world box around a local box seen through `l`.
Bounds WorldBox(const Matrix4x4& l, Vector3 lo, Vector3 hi) {
    Bounds out(l.MultiplyPoint3x4(lo), Vector3::zero);
    // Each bit of k picks lo or hi on one axis: k = 5 is (hi.x, lo.y, hi.z). All eight corners are
    // needed because a rotation can make any of them the extreme one.
    for (int k = 1; k < 8; ++k)
        out.Encapsulate(l.MultiplyPoint3x4(
            {(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z}));
    return out;
}
}  // namespace

// Parks the owned mesh instead of destroying it, so raw pointers last through this frame. It
// leaves shared_ alone; callers set it right after.
void MeshFilter::Drop() {
    const int frame = Time::frameCount();
    std::erase_if(dropped_, [frame](const auto& d) { return d.first < frame; });
    if (owned_) dropped_.emplace_back(frame, std::move(owned_));
    own_.Reset();
}

void MeshFilter::setSharedMesh(Mesh* mesh) {
    // Reassigning the filter's own mesh must not reach Drop, which would queue it for freeing
    // while shared_ still points at it.
    if (mesh && mesh == owned_.get()) {
        shared_ = mesh;
        return;
    }
    Drop();
    shared_ = mesh;
}

void MeshFilter::setOwnMesh(std::unique_ptr<Mesh> mesh) {
    Drop();
    // Both Refs are set before the move, after which mesh.get() would be null.
    shared_ = mesh.get();
    own_ = mesh.get();
    owned_ = std::move(mesh);
}

void MeshFilter::setMesh(Mesh* mesh) {
    if (mesh && mesh == owned_.get()) {
        shared_ = own_ = mesh;
        return;
    }
    if (std::unique_ptr<Object> taken = Resources::Disown(mesh)) {
        taken.release();  // the same object, now held as a Mesh
        setOwnMesh(std::unique_ptr<Mesh>(mesh));
        return;
    }
    Drop();
    // A borrowed mesh still becomes own_, so mesh() returns it without copying, while owned_ stays
    // null and the filter never frees it.
    shared_ = own_ = mesh;
}

Mesh* MeshFilter::mesh() {
    Mesh* shared = sharedMesh();
    if (shared && own_.TryGet() == shared) return shared;
    std::unique_ptr<Mesh> copy;
    if (shared) {
        Mesh* made = Mesh::Instantiate(*shared);
        // Instantiate leaves the copy with Resources, so that ownership is released before the
        // unique_ptr takes it; otherwise two owners would free it.
        Resources::Disown(made).release();
        copy.reset(made);
    } else {
        copy = std::make_unique<Mesh>();
    }
    Mesh* result = copy.get();
    setOwnMesh(std::move(copy));
    return result;
}

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m || m->vertexCount() == 0) return Renderer::bounds();
    return WorldBox(transform()->localToWorldMatrix(), m->bounds().min(), m->bounds().max());
}

Bounds SpriteRenderer::bounds() const {
    const Sprite* s = sprite.TryGet();
    if (!s) return Renderer::bounds();
    const Vector2 size = s->size();
    // A 2 by 1 sprite spans (-1, -0.5, 0) to (1, 0.5, 0). Flipping a centred box does not change
    // it, so flipX and flipY play no part.
    const Vector3 half(0.5f * size.x, 0.5f * size.y, 0);
    return WorldBox(transform()->localToWorldMatrix(), -half, half);
}

void LineRenderer::setPositionCount(int count) {
    // The clamp comes before the cast, since a negative int would become a huge size_t.
    positions.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) +
                        " is out of range on '" + name() + "'");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) +
                        " is out of range on '" + name() + "'");
        return {};
    }
    return positions[static_cast<size_t>(index)];
}
