/*
 * Walks a scene with a frustum and files its shadow casters as visible or invisible, by a caster
 * test that ShadowMapRenderer and StencilShadowPass use too.
 */
#include "quarn/modules/fx/shadows/shadowcastervisitor.h"

namespace quarn::fx {

using quarn::objects::Node;

bool isShadowCaster(const Node& node)
{
    if (!node.getVisual())
        return false;
    switch (node.getShadowMode()) {
    case Node::SHADOW_CASTER_HIDDEN:
        return true;
    case Node::SHADOW_CASTER:
        return !node.isHidden();
    default:
        return false;
    }
}

void ShadowCasterVisitor::visitNode(Node* node, int code)
{
    if (!node || !isShadowCaster(*node))
        return;
    if (code != 0)
        m_target.addVisible(node);
    else
        m_target.addInvisible(node);
}

void ShadowMapVisibilityTester::test(const quarn::math::Frustum& frustum, quarn::scene::VisibilitySet& set)
{
    quarn::core::RefPtr<ShadowCasterVisitor> visitor(new ShadowCasterVisitor(set));
    // begin clears the set, so it runs without a root as well: the result is then empty and not
    // that of an earlier test.
    visitor->begin(m_root);
    if (m_root)
        m_root->traverseCull(*visitor, frustum);
    visitor->end();
}

} // namespace quarn::fx
