#pragma once

#include <string>

#include "quarn/objects/box.h"

namespace quarn::visuals {

// A box seen from inside with one texture per face, drawn around the camera.
// Each face row has its own sub-mesh, so every face can carry its image.
class SkyBox : public quarn::objects::Box
{
public:
    SkyBox();
    explicit SkyBox(float size);
    SkyBox(const SkyBox& other) = default;

    // The box, with u mirrored so that the images read unmirrored from inside.
    void updateMesh() override;
    Visual* clone() const override { return new SkyBox(*this); }

    // One image per face, in the order: back, front, left, right, top,
    // bottom. A missing file throws; the faces before it keep their image.
    void loadTextures(const std::string& name0, const std::string& name1, const std::string& name2,
                      const std::string& name3, const std::string& name4, const std::string& name5);
};

} // namespace quarn::visuals
