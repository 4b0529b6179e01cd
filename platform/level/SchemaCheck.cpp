/*
 * Validates a JSON document with valijson and turns the violations into faults that carry a line
 * and a field path. checkAgainstSchema gets the parsed schema from loadSchema, collects the
 * validator's errors, drops those that merely enclose a deeper one, and uses follow to walk from
 * an error's context back to the value in the document. Parsed schemas are kept in a static cache,
 * shared by all calls.
 */
#include "platform/level/SchemaCheck.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include "platform/level/JsonText.hpp"
#include "platform/level/LevelFile.hpp"

namespace {
using nlohmann::json;

/// Parsed schemas stay for the run: `check` validates many files against the same few.
const valijson::Schema* loadSchema(const std::filesystem::path& file, FaultList& faults) {
    // Only schemas that parsed are stored. A schema that can't be read or used is tried again, and
    // reported again, on each call. The returned pointer stays owned by the cache, so callers must
    // not delete it.
    static std::map<std::string, std::unique_ptr<valijson::Schema>> cache;
    const std::string key = file.string();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    auto schemaFile = LevelFile::read(file, key, faults);
    if (schemaFile == nullptr) return nullptr;
    auto schema = std::make_unique<valijson::Schema>();
    try {
        valijson::SchemaParser parser;
        valijson::adapters::NlohmannJsonAdapter adapter(schemaFile->json().root());
        parser.populateSchema(adapter, *schema);
    } catch (const std::exception& e) {
        faults.push_back(faultText(key, 1, "", std::string("not a usable schema: ") + e.what()));
        return nullptr;
    }
    return cache.emplace(key, std::move(schema)).first->second.get();
}

/// Follows a validator context ("<root>", "[objects]", "[0]") to the value and its field path.
const json* follow(const json& root, const std::vector<std::string>& context, std::string& path) {
    // The walk stops at the first step that doesn't resolve and returns the deepest value reached,
    // so the result is never null. For "<root>", "[objects]", "[0]" the path becomes "objects[0]".
    const json* node = &root;
    for (const std::string& step : context) {
        // Steps without brackets, such as "<root>", don't move the walk.
        if (step.size() < 2 || step.front() != '[' || step.back() != ']') continue;
        const std::string inner = step.substr(1, step.size() - 2);
        // The kind of the current value decides how a step is read: "[0]" is an index in a list
        // but a key in an object.
        if (node->is_array()) {
            const std::size_t index =
                static_cast<std::size_t>(std::strtoul(inner.c_str(), nullptr, 10));
            if (index >= node->size()) break;
            node = &(*node)[index];
            path += "[" + inner + "]";
        } else if (node->is_object() && node->contains(inner)) {
            node = &(*node)[inner];
            path += (path.empty() ? "" : ".") + inner;
        } else {
            break;
        }
    }
    return node;
}

// Strictly shorter only: two violations of the same value have equal contexts, so neither hides
// the other. The size test also keeps std::equal from reading past the end of `longer`.
bool isPrefix(const std::vector<std::string>& shorter, const std::vector<std::string>& longer) {
    return shorter.size() < longer.size() &&
           std::equal(shorter.begin(), shorter.end(), longer.begin());
}
}  // namespace

void checkAgainstSchema(const JsonText& json, const std::string& displayName,
                        const std::filesystem::path& schemaFile, FaultList& faults) {
    const valijson::Schema* schema = loadSchema(schemaFile, faults);
    if (schema == nullptr) return;
    valijson::ValidationResults results;
    valijson::Validator validator;
    valijson::adapters::NlohmannJsonAdapter target(json.root());
    if (validator.validate(*schema, target, &results)) return;
    std::vector<valijson::ValidationResults::Error> errors;
    valijson::ValidationResults::Error error;
    while (results.popError(error)) errors.push_back(error);
    // All errors are gathered before this loop because each is compared with every other. An error
    // at "[objects]" is dropped when another exists at "[objects]", "[0]".
    for (const auto& e : errors) {
        const bool outer = std::any_of(errors.begin(), errors.end(), [&](const auto& other) {
            return isPrefix(e.context, other.context);
        });
        if (outer) continue;
        std::string path;
        const nlohmann::json* node = follow(json.root(), e.context, path);
        const int line = json.lineOf(*node);
        faults.push_back(faultText(
            displayName, line == 0 ? 1 : line, path.empty() ? "(file)" : path,
            e.description + " (expected what " + schemaFile.filename().string() + " allows)"));
    }
}
