#pragma once

#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/shadestate.h"

namespace quarn::opengl {

// The render states that send their values with fixed-function OpenGL calls
// to the context current on the calling thread.

class OpenGLAlphaTestState : public quarn::graphics::AlphaTestState
{
public:
    explicit OpenGLAlphaTestState(quarn::graphics::RenderStateCache* cache) : AlphaTestState(cache) {}
    OpenGLAlphaTestState(const OpenGLAlphaTestState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLAlphaTestState(*this); }
};

class OpenGLCullState : public quarn::graphics::CullState
{
public:
    explicit OpenGLCullState(quarn::graphics::RenderStateCache* cache) : CullState(cache) {}
    OpenGLCullState(const OpenGLCullState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLCullState(*this); }
};

class OpenGLDepthBufferState : public quarn::graphics::DepthBufferState
{
public:
    explicit OpenGLDepthBufferState(quarn::graphics::RenderStateCache* cache) : DepthBufferState(cache) {}
    OpenGLDepthBufferState(const OpenGLDepthBufferState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLDepthBufferState(*this); }
};

class OpenGLShadeState : public quarn::graphics::ShadeState
{
public:
    explicit OpenGLShadeState(quarn::graphics::RenderStateCache* cache) : ShadeState(cache) {}
    OpenGLShadeState(const OpenGLShadeState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLShadeState(*this); }
};

// The OpenGL comparison of a compare function; GL_ALWAYS for unknown values.
unsigned getGLCompareFunction(std::int32_t function);

} // namespace quarn::opengl
