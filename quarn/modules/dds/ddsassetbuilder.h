#pragma once

#include "quarn/assets/assetbuilder.h"
#include "quarn/graphics/image.h"

namespace quarn::dds {

// Turns "jpg", "png" and "tga" images into prebuilt DDS files, with a full
// mipmap chain when asked and the image has none.
class DDSAssetBuilder : public quarn::assets::AssetBuilder
{
public:
    explicit DDSAssetBuilder(bool generateMipmaps = false) : m_generateMipmaps(generateMipmaps) {}

    std::vector<std::string> getSourceExtensions() const override { return {"jpg", "png", "tga"}; }
    std::string getTargetExtension() const override { return "dds"; }
    // IO exceptions of either side carry the asset's name.
    void build(quarn::assets::Asset& source, quarn::assets::Asset& target) override;

    bool getGenerateMipmaps() const { return m_generateMipmaps; }
    void setGenerateMipmaps(bool generate) { m_generateMipmaps = generate; }

protected:
    // The step between import and export; cube-map builders reshape here.
    virtual void prepareImage(quarn::graphics::ImageRefPtr& image);

private:
    bool m_generateMipmaps;
};

// Skybox images laid out as a cross of six faces become DDS cube maps.
class DDSCubeMapAssetBuilder : public DDSAssetBuilder
{
public:
    using DDSAssetBuilder::DDSAssetBuilder;

protected:
    void prepareImage(quarn::graphics::ImageRefPtr& image) override;
};

} // namespace quarn::dds
