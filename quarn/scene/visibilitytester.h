#pragma once

#include "quarn/core/refptr.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::scene {

// Decides which drawable nodes a camera's frustum sees.
class VisibilityTester
{
public:
    virtual ~VisibilityTester() = default;
    // Clears the set and fills it.
    virtual void test(const quarn::math::Frustum& frustum, VisibilitySet& set) = 0;
};

// Sorts every drawable node (not hidden, with a visual) into the visible or
// the invisible list by its visibility code.
struct CullVisitor : public quarn::objects::Visitor
{
    explicit CullVisitor(VisibilitySet& target) : set(&target) {}
    void begin(quarn::objects::Node*) override { set->clear(); }
    void visitNode(quarn::objects::Node* node, int code) override;

    VisibilitySet* set;
};

// Walks the scene graph under the root with the frustum test.
class SceneGraphVisibilityTester : public VisibilityTester
{
public:
    explicit SceneGraphVisibilityTester(quarn::objects::Node* root) : m_root(root) {}
    void test(const quarn::math::Frustum& frustum, VisibilitySet& set) override;

private:
    quarn::core::RefPtr<quarn::objects::Node> m_root;
};

// Makes every drawable node visible, ignoring the frustum.
struct DummyCullVisitor : public quarn::objects::Visitor
{
    explicit DummyCullVisitor(VisibilitySet& target) : set(&target) {}
    void begin(quarn::objects::Node*) override { set->clear(); }
    void visitNode(quarn::objects::Node* node, int code) override;

    VisibilitySet* set;
};

class DummyVisibilityTester : public VisibilityTester
{
public:
    explicit DummyVisibilityTester(quarn::objects::Node* root) : m_root(root) {}
    void test(const quarn::math::Frustum& frustum, VisibilitySet& set) override;

private:
    quarn::core::RefPtr<quarn::objects::Node> m_root;
};

} // namespace quarn::scene
