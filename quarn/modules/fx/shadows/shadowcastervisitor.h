#pragma once

#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/scene/visibilitytester.h"

namespace quarn::fx {

// Whether the node casts a shadow: it needs a visual, and a plain caster
// must be shown while a hidden caster casts even when hidden.
bool isShadowCaster(const quarn::objects::Node& node);

// Sorts the shadow casters of a walk into a visibility set.
class ShadowCasterVisitor : public quarn::objects::Visitor
{
public:
    explicit ShadowCasterVisitor(quarn::scene::VisibilitySet& target) : m_target(target) {}

    void begin(quarn::objects::Node*) override { m_target.clear(); }
    void end() override {}
    void visitNode(quarn::objects::Node* node, int code) override;

private:
    quarn::scene::VisibilitySet& m_target;
};

// Culls the casters under a scene root; the root is not held.
class ShadowMapVisibilityTester : public quarn::scene::VisibilityTester
{
public:
    explicit ShadowMapVisibilityTester(quarn::objects::Node* root) : m_root(root) {}
    void test(const quarn::math::Frustum& frustum, quarn::scene::VisibilitySet& set) override;

private:
    quarn::objects::Node* m_root;
};

} // namespace quarn::fx
