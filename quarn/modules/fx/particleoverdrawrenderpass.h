#pragma once

#include "quarn/graphics/texture.h"
#include "quarn/objects/visitor.h"
#include "quarn/render/passes/defaultrenderpass.h"
#include "quarn/scene/visibilitytester.h"

namespace quarn::render::passes {

// Makes visible, whatever the frustum says, every node whose visual is a
// quad sprite crowd (found by its registered type, so that the crowds stay
// free to live in any module).
class QuadSpriteCrowdVisitor : public quarn::objects::Visitor
{
public:
    explicit QuadSpriteCrowdVisitor(quarn::scene::VisibilitySet& set) : m_set(set) {}
    void begin(quarn::objects::Node* root) override;
    void visitNode(quarn::objects::Node* node, int code) override;

    static bool isQuadSpriteCrowd(const quarn::objects::Visual* visual);

private:
    quarn::scene::VisibilitySet& m_set;
};

// Culls only the quad sprite crowds under a root it does not hold.
class QuadSpriteCrowdVisibilityTester : public quarn::scene::VisibilityTester
{
public:
    explicit QuadSpriteCrowdVisibilityTester(quarn::objects::Node* root) : m_root(root) {}
    void test(const quarn::math::Frustum& frustum, quarn::scene::VisibilitySet& set) override;

private:
    quarn::objects::Node* m_root;
};

// Shows how often particle sprites cover each pixel: compiled, every sprite
// adds its texture with 5 % of its alpha, so the brighter a pixel the more
// sprites overdraw it. Drawn directly it draws like a DefaultRenderPass.
class ParticleOverdrawRenderPass : public DefaultRenderPass
{
public:
    ParticleOverdrawRenderPass() = default;
    ParticleOverdrawRenderPass(quarn::objects::Camera* camera, quarn::objects::Node* scene)
        : DefaultRenderPass(camera, scene)
    {
    }

    void compile(backend::CommandList& commands) override;

    quarn::graphics::Texture* getTexture() const { return m_texture.get(); }
    void setTexture(quarn::graphics::Texture* texture);

    static const char* const VERTEX_PROGRAM;
    static const char* const FRAGMENT_PROGRAM;

private:
    quarn::graphics::TextureRefPtr m_texture;
};

} // namespace quarn::render::passes
