/*
 * Turns JSON object entries into live object trees and live trees back into JSON, and joins the
 * two to copy a tree. A reader makes objects in Read, resolves what had to wait in Finish, and
 * destroys its half-made objects in Abandon when either step throws. WriteTree numbers objects and
 * components in the order the reader will make them, so that a reference inside the tree becomes a
 * pair of indexes and one to the outside an entry in a shared list. Both sides must keep the same
 * order, or references land on the wrong object.
 */
#include "platform/Scene/ObjectData.h"

#include <algorithm>

#include "platform/Core/Log.h"
#include "platform/Core/Transform.h"
#include "platform/Core/detail/Lifecycle.h"
#include "platform/Core/detail/World.h"
#include "platform/Scene/Resources.h"
#include "platform/Scene/TypeRegistry.h"

namespace platform::detail {

namespace {
// ReadEntry and the overrides refuse a key that is not in this list, so a new key needs an entry
// here as well as code that reads it.
const char* const kObjectKeys[] = {"name",       "id",       "active",   "tag",
                                   "layer",      "position", "rotation", "scale",
                                   "components", "children", "template", "overrides"};

bool IsObjectKey(const std::string& key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// Keeps lifecycle calls waiting while data is read.
struct Building {
    // A counter rather than a flag, because reads nest: an entry with a template copies another
    // tree while the outer read is still going on.
    Building() { ++world().building; }
    ~Building() { --world().building; }
};

// Levels of the tree from its root down to t, t included; 0 for none.
int LevelsDownTo(const Transform* t) {
    int levels = 0;
    for (; t; t = t->parent()) ++levels;
    return levels;
}

// Levels of the tree under root, root included, walked without recursion.
int LevelsOf(const GameObject& root) {
    int deepest = 0;
    // Each item pairs a transform with its level, the root being 1, so a lone object gives 1 and a
    // root with one grandchild gives 3.
    std::vector<std::pair<const Transform*, int>> stack{{root.transform(), 1}};
    while (!stack.empty()) {
        auto [t, level] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, level);
        for (int i = 0; i < t->childCount(); ++i) stack.emplace_back(t->GetChild(i), level + 1);
    }
    return deepest;
}

const std::string kTooDeep = "objects nest deeper than " + std::to_string(kMaxDepth) + " levels";

// Keeps depth_ for the entry being read.
struct Level {
    // The destructor also runs when a failure unwinds the read, so depth_ goes back down on every
    // way out.
    explicit Level(int& depth) : depth_(depth) { ++depth_; }
    ~Level() { --depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    int& depth_;
};
}  // namespace

std::set<std::string>& TemplatesLoading() {
    static std::set<std::string> loading;
    return loading;
}

// The callbacks hold this, so the reader must stay at its address for as long as ctx is in use. A
// failed lookup returns nullptr to the caller, while a failed asset load fails the read at once.
ObjectReader::ObjectReader(std::string file, int sceneHandle) : scene_(sceneHandle) {
    ctx.file = std::move(file);
    ctx.findObject = [this](const std::string& id) { return FindById(id); };
    ctx.findCopied = [this](const nlohmann::json& token) { return FindCopied(token); };
    ctx.loadAsset = [this](const std::string& path, std::type_index type) -> Object* {
        std::string error;
        Object* asset = Resources::TryLoad(
            path,
            type == std::type_index(typeid(void)) ? std::type_index(typeid(GameObject)) : type,
            &error);
        if (!asset) ctx.Fail("asset '" + path + "' could not be loaded: " + error);
        return asset;
    };
}

// Counting starts at the parent's own level, so the limit covers the whole hierarchy: under a
// parent at level 3 the entry is level 4. When this throws, the objects made so far stay in
// created, and the caller has to call Abandon.
GameObject* ObjectReader::Read(const nlohmann::json& entry, Transform* parent) {
    Building building;
    depth_ = LevelsDownTo(parent);
    return ReadEntry(entry, parent, true);
}

// Call this after the last Read. By then ids_ and order_ are complete, so a reference can find an
// object that stands later in the data.
void ObjectReader::Finish() {
    Building building;
    ctx.RunDeferred();
}

// Only the tops of the created trees are collected, because destroying a tree takes its
// descendants along. If A, its child B, and C under an older parent were created, A and C are
// roots and B is skipped.
void ObjectReader::Abandon() {
    std::vector<GameObject*> roots;
    for (GameObject* g : created)
        if (g->IsAlive() && (!g->transform()->parent() ||
                             std::find(created.begin(), created.end(),
                                       g->transform()->parent()->gameObject()) == created.end()))
            roots.push_back(g);
    Building building;
    DestroyTrees(roots);
    created.clear();
}

// The part before the first slash is an id and the rest a path below that object:
// "door/handle/knob" looks up "door", then finds "handle/knob" under it. Without a slash the whole
// text is the id. An unknown id or path gives nullptr.
GameObject* ObjectReader::FindById(const std::string& id) const {
    size_t slash = id.find('/');
    auto it = ids_.find(id.substr(0, slash));
    if (it == ids_.end()) return nullptr;
    if (slash == std::string::npos) return it->second;
    Transform* t = it->second->transform()->Find(id.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Resolves the tokens that WriteTree puts in place of references. {"$obj": 2} is the third object
// read, {"$comp": [2, 1]} the second component of that object, and {"$ext": 0} the first entry of
// externals. An index that is not an integer becomes -1 and, like one out of range, gives nullptr.
Object* ObjectReader::FindCopied(const nlohmann::json& token) const {
    auto index = [](const nlohmann::json& v) -> long long {
        return v.is_number_integer() ? v.get<long long>() : -1;
    };
    if (token.contains("$obj")) {
        long long k = index(token["$obj"]);
        return k >= 0 && k < static_cast<long long>(order_.size()) ? order_[static_cast<size_t>(k)]
                                                                   : nullptr;
    }
    if (token.contains("$comp") && token["$comp"].is_array() && token["$comp"].size() == 2) {
        long long k = index(token["$comp"][0]), c = index(token["$comp"][1]);
        if (k < 0 || k >= static_cast<long long>(order_.size()) || c < 0) return nullptr;
        auto& list = order_[static_cast<size_t>(k)]->components();
        return c < static_cast<long long>(list.size()) ? list[static_cast<size_t>(c)].get()
                                                       : nullptr;
    }
    if (token.contains("$ext")) {
        long long n = index(token["$ext"]);
        return n >= 0 && n < static_cast<long long>(externals.size())
                   ? externals[static_cast<size_t>(n)].TryGet()
                   : nullptr;
    }
    return nullptr;
}

GameObject* ObjectReader::ReadEntry(const nlohmann::json& entry, Transform* parent, bool isRoot) {
    (void)isRoot;
    const Level level(depth_);
    // Checked before going down further, so that data nested too deep ends in an error instead of
    // using up the call stack.
    if (depth_ > kMaxDepth) ctx.Fail(kTooDeep);
    if (!entry.is_object())
        ctx.Fail(std::string("expected an object entry, got ") + JsonTypeName(entry));
    for (auto& [key, value] : entry.items())
        if (!IsObjectKey(key)) {
            ReadContext::Scope scope(ctx, key);
            ctx.Fail("unknown key of an object entry");
        }

    GameObject* g = nullptr;
    const bool fromTemplate = entry.contains("template");
    if (fromTemplate) {
        ReadContext::Scope scope(ctx, "template");
        std::string path;
        Serializer<std::string>::Read(entry["template"], path, ctx);
        std::string error;
        // A failed load and an asset that is not a GameObject both give nullptr here and end in
        // the same error.
        auto* original =
            dynamic_cast<GameObject*>(Resources::TryLoad(path, typeid(GameObject), &error));
        if (!original) ctx.Fail("template '" + path + "' could not be loaded: " + error);
        // CopyTree adds all objects of the copy to created, so Abandon removes them too if a later
        // part of this entry fails.
        g = CopyTree(*original, scene_, parent, &created);
        // The copies join this file's creation order too.
    } else {
        if (entry.contains("overrides")) {
            ReadContext::Scope scope(ctx, "overrides");
            ctx.Fail("overrides are only allowed on a template instance");
        }
        std::string name = "GameObject";
        if (entry.contains("name")) {
            ReadContext::Scope scope(ctx, "name");
            Serializer<std::string>::Read(entry["name"], name, ctx);
        }
        g = NewGameObject(name, scene_);
        // Recorded before any later step can fail, so that Abandon finds the object.
        created.push_back(g);
        if (parent) g->transform()->SetParent(parent, false);
    }
    // One place for each entry, taken before the children are read: a root is 0, its first child
    // 1, that child's own child 2, and the root's second child 3. WriteTree counts the same way. A
    // template instance takes a single place, however many objects it holds.
    order_.push_back(g);

    if (entry.contains("id")) {
        ReadContext::Scope scope(ctx, "id");
        std::string id;
        Serializer<std::string>::Read(entry["id"], id, ctx);
        // FindById splits at a slash, so an id with one could never be found. The empty test has
        // to come before id[0].
        if (id.empty() || id.find('/') != std::string::npos || id[0] == '$')
            ctx.Fail("an id must be non-empty and contain no '/'");
        // Ids share one map for everything this reader reads, so a second use fails even in
        // another branch of the tree.
        if (!ids_.emplace(id, g).second) ctx.Fail("duplicate id '" + id + "'");
    }

    Apply(*g, entry, fromTemplate);

    if (entry.contains("overrides")) {
        ReadContext::Scope scope(ctx, "overrides");
        const nlohmann::json& overrides = entry["overrides"];
        if (!overrides.is_object()) ctx.Fail("expected an object of child paths");
        // Runs after Apply, so a path can also name a child that this entry's own "children" list
        // has just added.
        for (auto& [path, sub] : overrides.items()) {
            ReadContext::Scope inner(ctx, path);
            Transform* t = g->transform()->Find(path);
            if (!t) ctx.Fail("no child '" + path + "' in the template");
            if (!sub.is_object()) ctx.Fail("expected an object entry");
            // Apply does not read "template", "overrides" or "id"; without this check they would
            // be ignored in silence.
            for (auto& [key, value] : sub.items())
                if (!IsObjectKey(key) || key == "template" || key == "overrides" || key == "id") {
                    ReadContext::Scope k(ctx, key);
                    ctx.Fail("not allowed in an override");
                }
            Apply(*t->gameObject(), sub, true);
        }
    }
    return g;
}

// Changes only what the entry names, so a template instance keeps its other values. The name is
// handled only for template copies, because ReadEntry has already named a new object.
void ObjectReader::Apply(GameObject& g, const nlohmann::json& entry, bool fromTemplate) {
    if (fromTemplate && entry.contains("name")) {
        ReadContext::Scope scope(ctx, "name");
        std::string name;
        Serializer<std::string>::Read(entry["name"], name, ctx);
        g.setName(name);
    }
    if (entry.contains("active")) {
        ReadContext::Scope scope(ctx, "active");
        bool active = true;
        Serializer<bool>::Read(entry["active"], active, ctx);
        g.SetActive(active);
    }
    if (entry.contains("tag")) {
        ReadContext::Scope scope(ctx, "tag");
        Serializer<std::string>::Read(entry["tag"], g.tag, ctx);
    }
    if (entry.contains("layer")) {
        ReadContext::Scope scope(ctx, "layer");
        Serializer<int>::Read(entry["layer"], g.layer, ctx);
        if (g.layer < 0 || g.layer > 31) ctx.Fail("a layer is 0 to 31");
    }
    // Valid only until the components are read, since a specialised transform may take its place
    // there.
    Transform* t = g.transform();
    if (entry.contains("position")) {
        ReadContext::Scope scope(ctx, "position");
        Serializer<Vector3>::Read(entry["position"], t->localPosition, ctx);
    }
    if (entry.contains("rotation")) {
        ReadContext::Scope scope(ctx, "rotation");
        Serializer<Quaternion>::Read(entry["rotation"], t->localRotation, ctx);
    }
    if (entry.contains("scale")) {
        ReadContext::Scope scope(ctx, "scale");
        Serializer<Vector3>::Read(entry["scale"], t->localScale, ctx);
    }
    if (entry.contains("components")) {
        ReadContext::Scope scope(ctx, "components");
        ReadComponents(g, entry["components"], fromTemplate);
    }
    // Children come after the components, so that they are attached to the transform the object
    // ends up with.
    if (entry.contains("children")) {
        ReadContext::Scope scope(ctx, "children");
        const nlohmann::json& children = entry["children"];
        if (!children.is_array()) ctx.Fail("expected a list of object entries");
        for (size_t i = 0; i < children.size(); ++i) {
            ReadContext::Scope item(ctx, i);
            ReadEntry(children[i], g.transform(), false);  // the components may have replaced it
        }
    }
}

// Without merge each entry adds a component. With merge an entry changes the first component of
// exactly its type and adds one only if there is none, so two entries of the same type in an
// override both reach the same component.
void ObjectReader::ReadComponents(GameObject& g, const nlohmann::json& list, bool merge) {
    if (!list.is_array()) ctx.Fail("expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        const nlohmann::json& data = list[i];
        if (!data.is_object() || !data.contains("type") || !data["type"].is_string())
            ctx.Fail("a component needs a \"type\"");
        const std::string typeName = data["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            ReadContext::Scope inner(ctx, "type");
            ctx.Fail("unknown component type '" + typeName + "'");
        }
        if (typeName == "Transform")
            ctx.Fail("the transform is set by position, rotation and scale of the object entry");
        // A specialised transform replaces the plain one once, before the other components.
        Component* c = nullptr;
        if (merge)
            for (auto& existing : g.components())
                if (existing->typeInfo() == type) {
                    c = existing.get();
                    break;
                }
        if (!c) {
            // A type that cannot be created may still appear in a merge, where an existing
            // component takes the fields.
            if (!type->create) ctx.Fail("component type '" + typeName + "' cannot be created");
            c = g.AddComponent(typeName);
        }
        // nlohmann::json keeps object keys sorted, so fields are read in alphabetical order, not
        // in the order of the text.
        for (auto& [key, value] : data.items()) {
            if (key == "type") continue;
            ReadContext::Scope field(ctx, key);
            if (key == "enabled") {
                bool enabled = true;
                Serializer<bool>::Read(value, enabled, ctx);
                c->setEnabled(enabled);
                continue;
            }
            const FieldInfo* f = TypeRegistry::FindField(*type, key);
            if (!f) ctx.Fail("unknown field of " + typeName);
            f->read(*c, value, ctx);
        }
    }
}

// Works in two passes. The first gives every object and copied component its token; the second
// writes the data, when a reference to an object further down the tree can already be looked up.
nlohmann::json WriteTree(const GameObject& root, std::vector<Ref<Object>>& externals) {
    // Number the tree's objects and components in the order the reader will make them.
    std::map<const Object*, nlohmann::json> inside;
    long long k = 0;
    std::function<void(const GameObject&)> number = [&](const GameObject& g) {
        inside[&g] = {{"$obj", k}};
        // Components that the second pass leaves out must not use up a number, or every later one
        // would point one place too far. With a transform, a sprite, a destroyed component and a
        // button, the sprite is 1 and the button 2.
        long long written = 1;  // the transform is component 0
        inside[g.transform()] = {{"$comp", {k, 0}}};
        for (auto& c : g.components()) {
            if (c.get() == g.transform() || !c->IsAlive() || !c->typeInfo() ||
                !c->typeInfo()->create)
                continue;
            inside[c.get()] = {{"$comp", {k, written++}}};
        }
        // Raised before the children are visited, so parents are numbered ahead of their children,
        // as in ReadEntry.
        ++k;
        for (int i = 0; i < g.transform()->childCount(); ++i)
            number(*g.transform()->GetChild(i)->gameObject());
    };
    number(root);

    WriteContext ctx;
    ctx.refToken = [&](const Object* o) -> nlohmann::json {
        auto it = inside.find(o);
        if (it != inside.end()) return it->second;
        // Each outside reference gets its own entry, even when two of them point to the same
        // object; the token is the index just added.
        externals.emplace_back(const_cast<Object*>(o));
        return {{"$ext", externals.size() - 1}};
    };

    std::function<nlohmann::json(const GameObject&)> write = [&](const GameObject& g) {
        nlohmann::json e;
        e["name"] = g.name();
        e["active"] = g.activeSelf();
        e["tag"] = g.tag;
        e["layer"] = g.layer;
        const Transform* t = g.transform();
        // Local values are written, and the reader attaches objects without keeping their world
        // position, so each one keeps its place relative to its parent.
        e["position"] = Serializer<Vector3>::Write(t->localPosition, ctx);
        e["rotation"] = Serializer<Quaternion>::Write(t->localRotation, ctx);
        e["scale"] = Serializer<Vector3>::Write(t->localScale, ctx);
        nlohmann::json components = nlohmann::json::array();
        for (auto& c : g.components()) {
            // A plain transform is written as position, rotation and scale; a specialised one
            // (a UI rect) also as a component entry, which the reader puts in its place.
            if (!c->IsAlive()) continue;
            if (c.get() == g.transform() && (!c->typeInfo() || c->typeInfo()->name == "Transform"))
                continue;
            const TypeInfo* type = c->typeInfo();
            // The same condition as in the numbering pass; change both together.
            if (!type || !type->create) {
                Debug::LogWarning("copy of '" + g.name() + "' leaves out " + c->TypeName() +
                                  ", which is not registered");
                continue;
            }
            nlohmann::json data;
            data["type"] = type->name;
            data["enabled"] = c->enabled();
            for (const FieldInfo* f : TypeRegistry::AllFields(*type))
                data[f->name] = f->write(*c, ctx);
            components.push_back(std::move(data));
        }
        e["components"] = std::move(components);
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < t->childCount(); ++i)
            children.push_back(write(*t->GetChild(i)->gameObject()));
        e["children"] = std::move(children);
        return e;
    };
    return write(root);
}

// Writes the original out as data and reads it back in under parent. The copy is returned without
// being activated; that is left to the caller. A failure is passed on as an exception after the
// partial copy has been destroyed.
GameObject* CopyTree(const GameObject& original, int sceneHandle, Transform* parent,
                     std::vector<GameObject*>* created) {
    ObjectReader reader("copy of '" + original.name() + "'", sceneHandle);
    // Trees built by code can be deeper than data allows; writing them out recurses.
    if (LevelsDownTo(parent) + LevelsOf(original) > kMaxDepth) reader.ctx.Fail(kTooDeep);
    // Fills the reader's externals before Read, since the "$ext" tokens in the tree are indexes
    // into that list.
    nlohmann::json tree = WriteTree(original, reader.externals);
    GameObject* copy = nullptr;
    try {
        copy = reader.Read(tree, parent);
        reader.Finish();
    } catch (...) {
        reader.Abandon();
        throw;
    }
    // Reached only on success, so the caller's list never receives objects that Abandon has
    // destroyed.
    if (created) created->insert(created->end(), reader.created.begin(), reader.created.end());
    return copy;
}

}  // namespace platform::detail
