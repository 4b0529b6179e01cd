#pragma once
// An object template: a tree of objects with parts and scripts that can be created
// any number of times. The level loader provides the implementation.

#include <memory>
#include <string>

#include "platform/Types.hpp"

class SceneObject;
class World;

class Template {
  public:
    virtual ~Template() = default;
    /// Builds a new copy at a world position and rotation (degrees), under `parent` if given,
    /// in its own construction batch: its creation and enable steps have run on return. Null
    /// when the copy is refused (the world holds as many objects as it may; logged).
    virtual SceneObject* instantiate(World& world, Vec3 position, float rotation,
                                     SceneObject* parent = nullptr) const = 0;
    [[nodiscard]] virtual const std::string& name() const = 0;
};

using TemplateRef = std::shared_ptr<const Template>;
