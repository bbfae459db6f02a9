#pragma once

#include "quarn/assets/assetbuilder.h"

namespace quarn::cal3d {

// Turns one kind of Cal3D XML file into its binary form with Cal3D's own
// loader and saver. A source Cal3D cannot read, or a target it cannot
// write, throws Cal3DException naming that asset.
class Cal3DAssetBuilder : public quarn::assets::AssetBuilder
{
public:
    void build(quarn::assets::Asset& source, quarn::assets::Asset& target) override;

protected:
    // Loads the XML file at the path and saves it in binary at the other;
    // false when the load failed, the save's result otherwise in saved.
    virtual bool convert(const std::string& sourcePath, const std::string& targetPath, bool& saved) = 0;
};

class Cal3DAnimationAssetBuilder : public Cal3DAssetBuilder
{
public:
    std::vector<std::string> getSourceExtensions() const override { return {"xaf"}; }
    std::string getTargetExtension() const override { return "caf"; }

protected:
    bool convert(const std::string& sourcePath, const std::string& targetPath, bool& saved) override;
};

class Cal3DMaterialAssetBuilder : public Cal3DAssetBuilder
{
public:
    std::vector<std::string> getSourceExtensions() const override { return {"xrf"}; }
    std::string getTargetExtension() const override { return "crf"; }

protected:
    bool convert(const std::string& sourcePath, const std::string& targetPath, bool& saved) override;
};

class Cal3DMeshAssetBuilder : public Cal3DAssetBuilder
{
public:
    std::vector<std::string> getSourceExtensions() const override { return {"xmf"}; }
    std::string getTargetExtension() const override { return "cmf"; }

protected:
    bool convert(const std::string& sourcePath, const std::string& targetPath, bool& saved) override;
};

class Cal3DSkeletonAssetBuilder : public Cal3DAssetBuilder
{
public:
    std::vector<std::string> getSourceExtensions() const override { return {"xsf"}; }
    std::string getTargetExtension() const override { return "csf"; }

protected:
    bool convert(const std::string& sourcePath, const std::string& targetPath, bool& saved) override;
};

} // namespace quarn::cal3d
