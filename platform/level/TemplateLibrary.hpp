#pragma once
// The templates of the content folder, by name (templates/<name>.json). Each is read and checked
// (a trial build that runs no creation step) the first time a level names it; the result is
// kept for the program's run.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Template.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelFault.hpp"

class LevelFile;

class TemplateLibrary {
  public:
    enum class Status { Found, Missing, Faulty };
    struct Lookup {
        Status status = Status::Missing;
        TemplateRef found;  // null unless Found
    };

    /// `folder` holds the template files; `settings` (may be null) names the layers.
    TemplateLibrary(std::filesystem::path folder, const ProjectSettings* settings);

    /// The named template. A name that looks like a path is Missing. A faulty template appends
    /// its faults to `faults` on every lookup (so each level that names it says why it fails).
    Lookup find(const std::string& name, FaultList& faults);

    /// Content-relative file name used in messages for a template ("templates/Spear.json").
    static std::string displayName(const std::string& name) {
        return "templates/" + name + ".json";
    }

  private:
    struct Entry {
        Status status = Status::Missing;
        TemplateRef found;
        FaultList faults;
    };
    Entry load(const std::string& name);

    std::filesystem::path folder_;
    LevelContext context_;
    std::map<std::string, Entry, std::less<>> entries_;
};

/// A checked template file, instantiated by building its one top-level object.
class LevelTemplate final : public Template {
  public:
    LevelTemplate(std::string name, std::shared_ptr<const LevelFile> file,
                  const LevelContext& context)
        : name_(std::move(name)), file_(std::move(file)), context_(context) {}

    SceneObject* instantiate(World& world, Vec3 position, float rotation,
                             SceneObject* parent = nullptr) const override;
    [[nodiscard]] const std::string& name() const override { return name_; }
    /// The checked file, which a scene placing the template copies.
    [[nodiscard]] const LevelFile& file() const { return *file_; }

  private:
    std::string name_;
    std::shared_ptr<const LevelFile> file_;
    const LevelContext& context_;
};
