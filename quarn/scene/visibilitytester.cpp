/*
 * Fills a visibility set by sending a visitor through the scene graph, either with a frustum or
 * without one. The visitor's begin clears the set and runs even when there is no root, so a
 * missing scene gives an empty set and not the last frame's nodes.
 */
#include "quarn/scene/visibilitytester.h"

namespace quarn::scene {

namespace {

bool drawable(const quarn::objects::Node* node)
{
    return node && !node->isHidden() && node->getVisual();
}

} // namespace

void CullVisitor::visitNode(quarn::objects::Node* node, int code)
{
    if (!drawable(node))
        return;
    // Code 0 alone means out of sight; every other code counts as visible.
    if (code == 0)
        set->addInvisible(node);
    else
        set->addVisible(node);
}

void SceneGraphVisibilityTester::test(const quarn::math::Frustum& frustum, VisibilitySet& set)
{
    CullVisitor visitor(set);
    visitor.begin(m_root.get());
    if (m_root)
        m_root->traverseCull(visitor, frustum);
    visitor.end();
}

void DummyCullVisitor::visitNode(quarn::objects::Node* node, int)
{
    if (drawable(node))
        set->addVisible(node);
}

void DummyVisibilityTester::test(const quarn::math::Frustum&, VisibilitySet& set)
{
    DummyCullVisitor visitor(set);
    visitor.begin(m_root.get());
    if (m_root)
        m_root->traverse(visitor, 1);
    visitor.end();
}

} // namespace quarn::scene
