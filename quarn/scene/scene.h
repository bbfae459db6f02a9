#pragma once

#include <ostream>
#include <string>

#include "quarn/core/identifier.h"
#include "quarn/objects/node.h"

namespace quarn::scene {

// The root node of a scene built or loaded as a whole; remembers the file it
// was imported from so that a save can refer to that file instead.
class Scene : public quarn::objects::Node
{
public:
    Scene() = default;
    Scene(const Scene& other) = default;

    Scene* clone() const override;
    void dump(std::ostream& out) const override;

    // Imports a file of any format a registered importer accepts, or loads
    // the scene file the asset manager builds from it; the caller takes the
    // reference.
    static Scene* loadFromFile(const std::string& fileName);

    const std::string& getImportFilename() const { return m_importFilename; }
    void setImportFilename(const std::string& fileName) { m_importFilename = fileName; }

private:
    std::string m_importFilename;
};

using SceneRefPtr = quarn::core::RefPtr<Scene>;

// The resource type of every scene loader and importer.
inline constexpr quarn::core::Identifier::Code SCENE_RESOURCE_TYPE = quarn::core::Identifier::encodeName("scene");

} // namespace quarn::scene
