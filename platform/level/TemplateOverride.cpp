/*
 * Resolves the text key of a template override to a JSON pointer into a copy of the template.
 * overrideTarget splits the key into an object path and a member, findObject walks the path
 * through the "children" lists, and memberTarget sends the member on to scriptTarget or partTarget
 * unless it is a plain key. These functions only locate the value; writing it is left to the
 * caller. A key that can't be resolved gives nullopt and a message in `problem`, which often lists
 * what would have been accepted.
 */
#include "platform/level/TemplateOverride.hpp"

#include <array>
#include <string_view>

#include "platform/PartReaders.hpp"
#include "platform/Reflection.hpp"

namespace {
using nlohmann::json;
using Pointer = json::json_pointer;

constexpr std::array<std::string_view, 7> kPlainKeys = {"name",     "tag",      "layer", "active",
                                                        "position", "rotation", "scale"};

bool isPlainKey(std::string_view key) {
    for (std::string_view k : kPlainKeys)
        if (k == key) return true;
    return false;
}

// Tells whether the first word of a key can refer to the root itself, which lets overrideTarget
// accept keys without an object path.
bool isMemberWord(std::string_view word) {
    return isPlainKey(word) || word == "scripts" || PartReaders::find(word) != nullptr;
}

// An object without a string name goes by "Object". Both the path search and the listing in
// messages use this, so the listed paths are the ones findObject compares against.
std::string nameOf(const json& object) {
    const auto it = object.find("name");
    return it != object.end() && it->is_string() ? it->get<std::string>() : "Object";
}

/// Every object below `object` by its path of names, for the message that lists them.
void listPaths(const json& object, const std::string& prefix, std::string& out) {
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array()) return;
    for (const json& child : *children) {
        if (!child.is_object()) continue;
        const std::string path = prefix + nameOf(child);
        out += (out.empty() ? "" : ", ") + path;
        listPaths(child, path + "/", out);
    }
}

/// The object at a path of names below `root` ("Hunter/Launch Point"); false if none.
bool findObject(const json& root, std::string_view names, Pointer& at) {
    // An empty path leaves `at` unchanged and succeeds, which is how the root is addressed. On
    // failure `at` may already hold the steps that matched, so callers must not use it then.
    const json* object = &root;
    while (!names.empty()) {
        const std::size_t slash = std::min(names.find('/'), names.size());
        const std::string_view name = names.substr(0, slash);
        // The last name has no slash after it, so slash + 1 would lie past the end, where substr
        // throws. Clamping it leaves an empty rest and ends the loop.
        names = names.substr(std::min(slash + 1, names.size()));
        const auto children = object->find("children");
        if (children == object->end() || !children->is_array()) return false;
        bool found = false;
        // The first child with the name is taken and the search never goes back: with two siblings
        // called "Hunter", a path below "Hunter" looks only in the first.
        for (std::size_t i = 0; i < children->size() && !found; ++i)
            if ((*children)[i].is_object() && nameOf((*children)[i]) == name) {
                object = &(*children)[i];
                at = at / "children" / i;
                found = true;
            }
        if (!found) return false;
    }
    return true;
}

std::string noObject(const json& root, std::string_view names) {
    std::string objects;
    listPaths(root, "", objects);
    return "no object \"" + std::string(names) +
           "\" in the template (expected one of: " + (objects.empty() ? "none" : objects) +
           ", or no path for the template's root)";
}

std::string kindsOn(const json& object) {
    std::string out;
    const auto scripts = object.find("scripts");
    if (scripts != object.end() && scripts->is_array())
        for (const json& s : *scripts)
            if (s.is_object() && s.contains("kind") && s["kind"].is_string())
                out += (out.empty() ? "" : ", ") + s["kind"].get<std::string>();
    return out.empty() ? "none" : out;
}

// `member` is what follows "scripts.": "EnemyMovement.patrolSpeed" splits into the kind
// "EnemyMovement" and the field "patrolSpeed". The first script of that kind settles the result,
// even if the field turns out to be unknown.
std::optional<Pointer> scriptTarget(json& object, const Pointer& at, std::string_view member,
                                    std::string& problem) {
    const std::size_t dot = member.find('.');
    const std::string kindName(member.substr(0, dot));
    const std::string field(dot == std::string_view::npos ? "" : member.substr(dot + 1));
    auto scripts = object.find("scripts");
    if (scripts != object.end() && scripts->is_array())
        for (std::size_t i = 0; i < scripts->size(); ++i) {
            json& script = (*scripts)[i];
            if (!script.is_object() || script.value("kind", "") != kindName) continue;
            const ScriptKind* kind = ScriptKinds::find(kindName);
            // "enabled" sits beside "fields" in the script, not inside it, and is accepted before
            // the kind's field list is consulted.
            if (field == "enabled") return at / "scripts" / i / "enabled";
            if (kind == nullptr || kind->field(field) == nullptr) {
                std::string names;
                if (kind != nullptr)
                    for (const FieldInfo& f : kind->fields)
                        names += (names.empty() ? "" : ", ") + f.name;
                problem = "no field \"" + field + "\" in " + kindName +
                          " (expected enabled or a field: " + names + ")";
                return std::nullopt;
            }
            // This is why `object` isn't const: the template may leave out "fields", and the
            // returned pointer needs that parent object. The field itself may still be absent.
            if (!script.contains("fields")) script["fields"] = json::object();
            return at / "scripts" / i / "fields" / field;
        }
    problem = "the object \"" + nameOf(object) + "\" has no script \"" + kindName +
              "\" (expected a kind it carries: " + kindsOn(object) + ")";
    return std::nullopt;
}

/// A value inside a part the template gives the object ("colliders[0].size"): every step but
/// a last key must exist.
std::optional<Pointer> partTarget(json& object, const Pointer& at, std::string_view member,
                                  std::string& problem) {
    // For "colliders[0].size" the part is "colliders" and the rest "[0].size". The loop then takes
    // "[0]" and ".size" in turn and ends with the pointer /colliders/0/size.
    const std::size_t end = std::min(member.find_first_of(".["), member.size());
    const std::string part(member.substr(0, end));
    if (!object.contains(part)) {
        problem = "the object \"" + nameOf(object) + "\" has no " + part +
                  " (expected a part the template gives it)";
        return std::nullopt;
    }
    Pointer target = at / part;
    json* node = &object[part];
    std::string_view rest = member.substr(end);
    while (!rest.empty()) {
        if (rest.front() == '[') {
            const std::size_t close = rest.find(']');
            const std::string digits(
                rest.substr(1, close == std::string_view::npos ? 0 : close - 1));
            // The order of these tests matters: std::stoul runs only on one to six digits, so it
            // can neither throw nor overflow, and the index is compared only once the node is
            // known to be a list.
            if (close == std::string_view::npos || digits.empty() || digits.size() > 6 ||
                digits.find_first_not_of("0123456789") != std::string::npos || !node->is_array() ||
                std::stoul(digits) >= node->size()) {
                problem = "no item " + std::string(rest.substr(0, close + 1)) + " in " + part +
                          " (expected an index of a list the template has)";
                return std::nullopt;
            }
            target = target / std::stoul(digits);
            node = &(*node)[std::stoul(digits)];
            rest = rest.substr(close + 1);
        } else if (rest.front() == '.') {
            const std::size_t next = std::min(rest.find_first_of(".[", 1), rest.size());
            const std::string key(rest.substr(1, next - 1));
            rest = rest.substr(next);
            // A key with more path after it must exist. The last key may be missing, so an
            // override can set a value the template leaves out, but its parent still has to be an
            // object.
            if (!node->is_object() || key.empty() || (!rest.empty() && !node->contains(key))) {
                problem = "no \"" + key + "\" in the " + part +
                          " (expected a path the template's " + part + " has)";
                return std::nullopt;
            }
            target = target / key;
            // Don't step into the last key: operator[] on a non-const object would insert a null
            // for a key that is missing.
            if (!rest.empty()) node = &(*node)[key];
        } else {
            problem = "cannot read the path inside " + part + " (expected .key or [index])";
            return std::nullopt;
        }
    }
    return target;
}

std::optional<Pointer> memberTarget(json& object, const Pointer& at, std::string_view member,
                                    std::string& problem) {
    // A plain key must be the whole member, so "position" matches here but "position.x" does not.
    if (isPlainKey(member)) return at / std::string(member);
    if (member.starts_with("scripts.")) return scriptTarget(object, at, member.substr(8), problem);
    const std::string head(member.substr(0, std::min(member.find_first_of(".["), member.size())));
    if (PartReaders::find(head) != nullptr) return partTarget(object, at, member, problem);
    problem = "\"" + std::string(member) +
              "\" names nothing an object has (expected name, tag, layer, active, position, "
              "rotation, scale, scripts.<Kind>.<field> or a part)";
    return std::nullopt;
}
}  // namespace

// The object path ends at the first dot: "Hunter/GFX.sprite.sortingOrder" gives the path
// "Hunter/GFX" and the member "sprite.sortingOrder". An object with a matching path is tried
// first, so a child whose name equals a part's name wins over the root's part.
std::optional<Pointer> overrideTarget(json& root, const std::string& key, std::string& problem) {
    const std::size_t dot = key.find('.');
    const std::string_view names = std::string_view(key).substr(0, std::min(dot, key.size()));
    Pointer at;
    if (dot != std::string::npos && findObject(root, names, at))
        return memberTarget(root[at], at, std::string_view(key).substr(dot + 1), problem);
    // In "colliders[0].size" the text before the dot is "colliders[0]", so the index is cut off
    // before the word is tested. A fresh Pointer is passed below because the failed search may
    // have left steps in `at`.
    const std::string_view head = names.substr(0, std::min(names.find('['), names.size()));
    if (isMemberWord(head)) return memberTarget(root, Pointer(), key, problem);
    // Without a dot the first search didn't run, so `at` is still empty here. This case exists to
    // give a clearer message when the key names an object but no value of it.
    if (dot == std::string::npos && findObject(root, names, at)) {
        problem = "\"" + key + "\" is an object of the template, not a value of it (expected \"" +
                  key + ".position\", \"" + key + ".scripts.<Kind>.<field>\" or the like)";
        return std::nullopt;
    }
    problem = noObject(root, names);
    return std::nullopt;
}

std::optional<Pointer> templateObject(const json& root, const std::string& names,
                                      std::string& problem) {
    Pointer at;
    if (findObject(root, names, at)) return at;
    problem = noObject(root, names);
    return std::nullopt;
}
