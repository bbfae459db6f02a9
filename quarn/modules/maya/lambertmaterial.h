#pragma once

#include <string>

#include "quarn/modules/maya/mayamaterial.h"

namespace quarn::maya {

// A Maya lambert shader: it shows the texture of the file node connected to
// its colour. The colours are kept but not read from the scene.
class LambertMaterial : public MayaMaterial
{
public:
    struct Parameters
    {
        float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float secondColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        float factor = 0.8f;
        std::string colorTextureFilename;
        float thirdColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    };

    LambertMaterial() = default;
    LambertMaterial(const LambertMaterial& other) = default;

    LambertMaterial* clone() override { return new LambertMaterial(*this); }
    // Unit 0 gets the colour texture, found by its bare file name through
    // the asset providers first.
    void buildShader(quarn::graphics::Shader& shader) override;
    void initFromMayaNode(const MayaNode& node, const MayaImportContext& context) override;

    const std::string& getColorTextureFilename() const { return m_parameters.colorTextureFilename; }
    // Marks the material changed when the name differs.
    void setColorTextureFilename(const std::string& fileName);
    const Parameters& getParameters() const { return m_parameters; }

private:
    Parameters m_parameters;
};

using LambertMaterialRefPtr = quarn::core::RefPtr<LambertMaterial>;

} // namespace quarn::maya
