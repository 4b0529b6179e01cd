#pragma once
// Validation of a content file against its JSON Schema (content/schemas/), the same schema an
// editor uses. The schema says what a file looks like; the loader's own checks then add what a
// schema cannot (references, script kinds, fields, methods).

#include <filesystem>
#include <string>

#include "platform/level/LevelFault.hpp"

class JsonText;

/// Appends one fault per violation, at the line of the offending value. Only the innermost
/// violation of a value is reported (a wrong "name" is not also a wrong object). A schema
/// file that is missing or broken is itself a fault.
void checkAgainstSchema(const JsonText& json, const std::string& displayName,
                        const std::filesystem::path& schemaFile, FaultList& faults);
