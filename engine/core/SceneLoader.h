#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class GameObject;
namespace internal {

class ReadContext;

// Reads scene and template files into objects. Every fault throws LoadError naming the file and JSON path;
// a scene that fails leaves nothing of itself behind.

// Builds a scene file's objects into the active scene and wakes them.
void BuildSceneFile(const std::string& path);
// Reads a template file's object onto its root, which the caller registered first so that its fields may
// refer to the template itself.
void ReadTemplateBody(GameObject& root, const nlohmann::json& file, ReadContext& ctx);

}  // namespace internal
}  // namespace engine
