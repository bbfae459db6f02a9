#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/fx/shadows/shadowmaprenderer.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/render/backend/command.h"
#include "quarn/render/passes/defaultrenderpass.h"

namespace quarn::fx {

// Renders the depth of a scene's shadow casters, seen from one light, into
// the depth texture of its render target, and hands the matrix from view
// space into that map to the texture states of the receivers.
class ShadowMapRenderPass : public quarn::render::passes::DefaultRenderPass
{
public:
    // Runs at the CALLBACK command of the compiled list: moves the shadow
    // camera onto the light before the casters are culled and drawn.
    class ShadowMapCallback : public quarn::render::backend::RenderCallback
    {
    public:
        explicit ShadowMapCallback(ShadowMapRenderPass& pass) : m_pass(pass) {}
        void run(const quarn::render::backend::Command& command) override;

    private:
        ShadowMapRenderPass& m_pass;
    };

    struct TextureStateEntry
    {
        quarn::core::RefPtr<quarn::graphics::TextureState> state;
        std::int32_t unit = 0;
        bool eyeLinear = false;
    };
    using TextureStateList = std::vector<TextureStateEntry>;

    ShadowMapRenderPass();
    ~ShadowMapRenderPass() override;

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    // Eye space of the view matrix to shadow-map coordinates: x and y in
    // 0..1 across the map, z the depth in 0..1, for a projective lookup.
    static quarn::math::Matrix calculateShadowMatrix(const quarn::objects::Light* light,
                                                     const quarn::math::Matrix& viewMatrix);
    // Makes the unit sample a shadow map with depth comparison.
    static void setupTextureState(quarn::graphics::TextureState* state, std::int32_t unit,
                                  quarn::graphics::Texture* texture);
    // Moves the light above the camera's view, snapped to whole texels of
    // the map so the shadow edges do not crawl as the camera moves.
    static void fitLightToCamera(quarn::objects::Light& light, quarn::objects::Camera& camera,
                                 std::uint32_t mapWidth, std::uint32_t mapHeight, float heightOffset);

    void addTextureState(quarn::graphics::TextureState* state, std::int32_t unit, bool eyeLinear);
    void removeTextureState(quarn::graphics::TextureState* state);
    void removeAllTextureStates() { m_textureStates.clear(); }
    const TextureStateList& getTextureStates() const { return m_textureStates; }
    // Writes the shadow matrix for the view into every listed unit.
    void updateTextureStates(const quarn::math::Matrix& viewMatrix);

    quarn::objects::Light* getLight() const { return m_light.get(); }
    void setLight(quarn::objects::Light* light) { m_light = light; }
    // The depth texture of a texture render target, else null.
    quarn::graphics::Texture* getShadowMap() const;

    bool getAlignToCamera() const { return m_alignToCamera; }
    void setAlignToCamera(bool align) { m_alignToCamera = align; }
    float getLightHeightOffset() const { return m_lightHeightOffset; }
    void setLightHeightOffset(float offset) { m_lightHeightOffset = offset; }
    float getFixedDepthBias() const { return m_fixedDepthBias; }
    void setFixedDepthBias(float bias);
    float getSlopeDepthBias() const { return m_slopeDepthBias; }
    void setSlopeDepthBias(float bias);
    bool getShaderProgramsIgnored() const { return m_shaderProgramsIgnored; }
    void setShaderProgramsIgnored(bool ignored);

    quarn::objects::Camera* getShadowCamera() const { return m_shadowCamera.get(); }
    ShadowMapRenderer* getShadowRenderer() const { return m_shadowRenderer.get(); }
    quarn::graphics::Shader* getDepthShader() const { return m_depthShader.get(); }

private:
    // Whether a light is set; reports the missing light as a failed check.
    bool hasLight(int line) const;
    // Fits the light to the camera when asked to and the map has a size.
    void alignLight(quarn::objects::Camera* camera);

    quarn::objects::LightRefPtr m_light;
    quarn::objects::CameraRefPtr m_shadowCamera;
    quarn::core::RefPtr<quarn::graphics::Shader> m_depthShader;
    ShadowMapRendererRefPtr m_shadowRenderer;
    TextureStateList m_textureStates;
    std::unique_ptr<ShadowMapCallback> m_callback;
    bool m_alignToCamera = false;
    float m_lightHeightOffset = 70.0f;
    float m_fixedDepthBias = 0.0f;
    float m_slopeDepthBias = 0.0f;
    bool m_shaderProgramsIgnored = false;
    bool m_compiledWarningLogged = false;
};

using ShadowMapRenderPassRefPtr = quarn::core::RefPtr<ShadowMapRenderPass>;

} // namespace quarn::fx
