// Reading object trees from data and writing them back, for scenes, templates and copies.
// Internal to platform/.
//
// An object entry:
//   {"name": "Pin A", "id": "pinA", "active": true, "tag": "Untagged", "layer": 0,
//    "position": [x, y, z], "rotation": [ex, ey, ez] or [qx, qy, qz, qw], "scale": [x, y, z],
//    "components": [{"type": "PinView", "enabled": true, "<field>": value, ...}],
//    "children": [entry, ...]}
// or an instance of a template, whose listed keys override the template's:
//   {"template": "Prefabs/Pin", "id": "pin1", "position": [...],
//    "components": [{"type": "PinView", "speed": 2}],     // merged into the first PinView
//    "overrides": {"Visual/Head": {"active": false}},      // entries for objects inside it
//    "children": [...]}                                    // added under its root
//
// Trees are at most kMaxDepth levels deep (a root alone is one level), counting the levels above
// the place a tree is read into or copied to: deeper data is refused as a data error before it
// can exhaust the stack of the reader or of anything that walks the tree.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/Core/GameObject.h"
#include "platform/Scene/Serialization.h"

namespace platform::detail {

inline constexpr int kMaxDepth = 256;

class ObjectReader {
public:
    ObjectReader(std::string file, int sceneHandle);
    // Builds the entry (and its children) under parent. Throws DataError. Lifecycle calls wait
    // until the caller activates the result.
    GameObject* Read(const nlohmann::json& entry, Transform* parent);
    // Resolves the references read so far. Throws DataError.
    void Finish();
    // Destroys everything this reader made, without lifecycle calls.
    void Abandon();

    // For copies: the written tree's external references, by index.
    std::vector<Ref<Object>> externals;
    ReadContext ctx;
    std::vector<GameObject*> created;  // every object made, in creation order

private:
    GameObject* ReadEntry(const nlohmann::json& entry, Transform* parent, bool isRoot);
    void Apply(GameObject& g, const nlohmann::json& entry, bool fromTemplate);
    void ReadComponents(GameObject& g, const nlohmann::json& list, bool merge);
    GameObject* FindById(const std::string& id) const;
    Object* FindCopied(const nlohmann::json& token) const;

    int scene_;
    int depth_ = 0;  // levels of the object being read, counting those above the reader's parent
    std::map<std::string, GameObject*> ids_;
    std::vector<GameObject*> order_;  // for copy tokens: objects in written order
};

// Writes the tree under root as an entry whose references are copy tokens: objects inside the
// tree by position, everything else as an index into `externals`.
nlohmann::json WriteTree(const GameObject& root, std::vector<Ref<Object>>& externals);

// Copies a tree into a scene (building mode; the caller activates). Throws DataError.
GameObject* CopyTree(const GameObject& original, int sceneHandle, Transform* parent,
                     std::vector<GameObject*>* created);

// Template files currently being read, to catch a template that contains itself.
std::set<std::string>& TemplatesLoading();

}  // namespace platform::detail
