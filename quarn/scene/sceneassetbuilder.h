#pragma once

#include "quarn/assets/assetbuilder.h"
#include "quarn/objects/visitor.h"

namespace quarn::scene {

// Converts Maya ASCII sources into binary scene files before the game loads
// them; an optional visitor reworks each scene before it is written.
class SceneAssetBuilder : public quarn::assets::AssetBuilder
{
public:
    SceneAssetBuilder();
    ~SceneAssetBuilder() override;

    std::vector<std::string> getSourceExtensions() const override { return {"ma"}; }
    std::string getTargetExtension() const override { return "scene"; }
    void build(quarn::assets::Asset& source, quarn::assets::Asset& target) override;
    // Only sources some importer reads: until one reads Maya scenes, a
    // ".ma" asset is handed out as it is (Maya references read it so).
    bool acceptsSource(quarn::assets::Asset& source) const override;

    void setVisitor(quarn::objects::Visitor* visitor);
    quarn::objects::Visitor* getVisitor() const { return m_visitor.get(); }

private:
    quarn::core::RefPtr<quarn::objects::Visitor> m_visitor;
};

} // namespace quarn::scene
