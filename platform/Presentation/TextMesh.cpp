/*
 * Registers TextMesh with the type registry, binding the data keys for its text, look and
 * placement to the members that hold them.
 */
#include "platform/Presentation/TextMesh.h"

#include "platform/Scene/TypeRegistry.h"

namespace {

const RegisterComponent<TextMesh> textMeshType("TextMesh", 0, [](auto& t) {
    t.Field("text", &TextMesh::text);
    t.Field("color", &TextMesh::color);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("anchor", &TextMesh::anchor);
});

}  // namespace
