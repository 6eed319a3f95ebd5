/*
 * Registers Terrain, converts its data between JSON and TerrainData, and answers height queries
 * for world points. ReadData builds a new TerrainData and hands it over through setOwnTerrainData,
 * while setTerrainData only points at data kept by the caller. Lookups go through data_; owned_ is
 * there to keep the terrain's own data alive. SampleHeight turns a world point into fractions of
 * the size and leaves clamping and interpolation to TerrainData.
 */
#include "platform/Presentation/Terrain.h"

#include <cmath>

#include "platform/Core/Transform.h"
#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<Terrain> terrainType("Terrain", 0, [](auto& t) {
    t.Field("materialTemplate", &Terrain::materialTemplate);
});

void ReadData(Component& c, const nlohmann::json& j, ReadContext& ctx) {
    auto& terrain = static_cast<Terrain&>(c);
    if (j.is_null()) {
        terrain.setTerrainData(nullptr);
        return;
    }
    if (!j.is_object())
        ctx.Fail(std::string("expected terrain data, got ") + platform::detail::JsonTypeName(j));
    auto data = std::make_unique<TerrainData>();
    // This pass applies only the resolution and rejects unknown keys. Size and heights are read
    // after it, because setting the resolution clears the grid and decides how many heights are
    // expected, whatever the order of the keys.
    for (auto& [key, value] : j.items()) {
        ReadContext::Scope scope(ctx, key);
        if (key == "resolution") {
            int n = 0;
            Serializer<int>::Read(value, n, ctx);
            // Checked here because setHeightmapResolution clamps silently: 5000 would become 1025
            // without an error.
            if (n < TerrainData::kMinResolution || n > TerrainData::kMaxResolution)
                ctx.Fail("resolution " + std::to_string(n) + " is outside " +
                         std::to_string(TerrainData::kMinResolution) + ".." +
                         std::to_string(TerrainData::kMaxResolution));
            data->setHeightmapResolution(n);
        } else if (key != "size" && key != "heights") {
            ctx.Fail("unknown field of terrain data");
        }
    }
    if (j.contains("size")) {
        ReadContext::Scope scope(ctx, "size");
        Vector3 size;
        Serializer<Vector3>::Read(j["size"], size, ctx);
        // The negated test also catches NaN, since every comparison with NaN is false; an infinite
        // component shows up in the squared length.
        if (!(size.x >= 0 && size.y >= 0 && size.z >= 0) || !std::isfinite(size.sqrMagnitude()))
            ctx.Fail("a terrain's size is finite and not negative");
        data->setSize(size);
    }
    if (j.contains("heights")) {
        ReadContext::Scope scope(ctx, "heights");
        std::vector<float> flat;
        Serializer<std::vector<float>>::Read(j["heights"], flat, ctx);
        const auto n = static_cast<size_t>(data->heightmapResolution());
        if (flat.size() != n * n)
            ctx.Fail("expected " + std::to_string(n * n) + " heights, got " +
                     std::to_string(flat.size()));
        // SetHeights takes rows, so the flat list is cut every n values: with n = 3, row 1 gets
        // values 3 to 5.
        std::vector<std::vector<float>> rows(n);
        for (size_t z = 0; z < n; ++z)
            rows[z].assign(flat.begin() + static_cast<ptrdiff_t>(z * n),
                           flat.begin() + static_cast<ptrdiff_t>(z * n + n));
        data->SetHeights(0, 0, rows);
    }
    terrain.setOwnTerrainData(std::move(data));
}

// Data shared through setTerrainData is written out in full too, so reading it back gives the
// terrain a copy of its own.
nlohmann::json WriteData(const Component& c, WriteContext&) {
    const TerrainData* data = static_cast<const Terrain&>(c).terrainData();
    if (!data) return nullptr;
    const Vector3 s = data->size();
    return {{"resolution", data->heightmapResolution()},
            {"size", {s.x, s.y, s.z}},
            {"heights", data->heightFractions()}};
}

// Must stay below terrainType: objects at namespace scope in one file are initialized from top to
// bottom, and this adds a field to the type registered there.
const bool dataField = [] {
    TypeRegistry::AddField(*platform::RegisteredType<Terrain>::info,
                           {"terrainData", ReadData, WriteData});
    return true;
}();

}  // namespace

void Terrain::setTerrainData(TerrainData* data) {
    data_ = data;
    // Passing the pointer the terrain already owns keeps it alive; a different pointer or null
    // frees the owned data.
    if (owned_.get() != data) owned_.reset();
}

void Terrain::setOwnTerrainData(std::unique_ptr<TerrainData> data) {
    // The raw pointer is taken first, because the move leaves data empty.
    data_ = data.get();
    owned_ = std::move(data);
}

Vector3 Terrain::GetPosition() const {
    return transform()->position();
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
    const TerrainData* data = terrainData();
    if (!data) return 0;
    const Vector3 local = worldPosition - GetPosition();
    const Vector3 size = data->size();
    // With the corner at x = 10 and a width of 100, world x = 35 gives u = 0.25. A zero width
    // gives 0 instead of a division by zero.
    const float u = size.x > 0 ? local.x / size.x : 0;
    const float v = size.z > 0 ? local.z / size.z : 0;
    return data->GetInterpolatedHeight(u, v);
}
