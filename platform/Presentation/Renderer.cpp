#include "platform/Presentation/Renderer.h"

#include <algorithm>

#include "platform/Core/Log.h"
#include "platform/Core/Time.h"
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

const RegisterComponent<MeshFilter> meshFilterType("MeshFilter", 0, [](auto& t) {
    t.Field("mesh", &MeshFilter::mesh);
});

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
    if (previous != material) DropIfUnused(previous);
}

void Renderer::Keep(Material* copy) {
    if (std::unique_ptr<Object> taken = Resources::Disown(copy)) {
        taken.release();  // the same object, now held as a Material
        kept_.emplace_back(copy);
    }
}

void Renderer::FreeDropped() {
    // What earlier frames dropped can go now: nothing of theirs can still point at it.
    const int frame = Time::frameCount();
    std::erase_if(dropped_, [frame](const auto& d) { return d.first < frame; });
}

void Renderer::DropIfUnused(Material* copy) {
    const int frame = Time::frameCount();
    if (!copy) return;
    for (const Ref<Material>& slot : sharedMaterials)
        if (slot.TryGet() == copy) return;
    auto it =
        std::find_if(kept_.begin(), kept_.end(), [copy](const auto& k) { return k.get() == copy; });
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
    if (previous != material) DropIfUnused(previous);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

const PrimitiveMesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? &filter->mesh : nullptr;
}

void LineRenderer::setPositionCount(int count) {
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
