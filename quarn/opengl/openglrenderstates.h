/*
 * Gives the fixed-function render states their OpenGL form: each class derives from its
 * quarn::graphics counterpart, hands a render state cache to it and overrides apply() to send
 * values and clone() to copy itself. Except for the fill state the classes add no fields, so the
 * values apply() sends have to come from the base class. The free functions at the end translate
 * engine numbers into OpenGL constants, and the texture state uses the comparison one too.
 */
#pragma once

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/logicalblendstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"

namespace quarn::opengl {

// A forward declaration is enough for the reference below; the constructor that reads the caps has
// to be defined where the full type is known.
struct OpenGLDisplayCaps;

// The render states that send their values with fixed-function OpenGL calls
// to the context current on the calling thread.

class OpenGLAlphaBlendState : public quarn::graphics::AlphaBlendState
{
public:
    explicit OpenGLAlphaBlendState(quarn::graphics::RenderStateCache* cache) : AlphaBlendState(cache) {}
    // clone() goes through this copy. A field added to the class is copied as it stands, so one
    // that owns something needs a copy constructor written out.
    OpenGLAlphaBlendState(const OpenGLAlphaBlendState&) = default;
    void apply() override;
    // Copies with the full OpenGL type, so a caller that holds a plain RenderState gets an object
    // whose apply() still talks to OpenGL. A class derived from this one must override it again,
    // or its clones lose the derived part.
    quarn::graphics::RenderState* clone() const override { return new OpenGLAlphaBlendState(*this); }
};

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

// Keeps what it needs of the device: the largest point size and whether
// point parameters and point sprites exist.
class OpenGLFillState : public quarn::graphics::FillState
{
public:
    // The class has no field for the caps themselves, just the three plain values below.
    OpenGLFillState(quarn::graphics::RenderStateCache* cache, const OpenGLDisplayCaps& caps);
    OpenGLFillState(const OpenGLFillState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLFillState(*this); }

private:
    // clone() copies these three along, so a copy fits the same device without asking for the caps
    // again.
    float m_deviceMaxPointSize;
    bool m_pointParameters;
    bool m_pointSprites;
};

// OpenGLVertexBuffer::bind() touches fog as well: for a vertex format with fog coordinates it
// switches the fog coordinate source to them.
class OpenGLFogState : public quarn::graphics::FogState
{
public:
    explicit OpenGLFogState(quarn::graphics::RenderStateCache* cache) : FogState(cache) {}
    OpenGLFogState(const OpenGLFogState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLFogState(*this); }
};

class OpenGLLightState : public quarn::graphics::LightState
{
public:
    explicit OpenGLLightState(quarn::graphics::RenderStateCache* cache) : LightState(cache) {}
    OpenGLLightState(const OpenGLLightState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLLightState(*this); }
};

// In OpenGL an enabled colour logic operation takes the place of blending, so this state and
// OpenGLAlphaBlendState bear on the same stage.
class OpenGLLogicalBlendState : public quarn::graphics::LogicalBlendState
{
public:
    explicit OpenGLLogicalBlendState(quarn::graphics::RenderStateCache* cache) : LogicalBlendState(cache) {}
    OpenGLLogicalBlendState(const OpenGLLogicalBlendState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLLogicalBlendState(*this); }
};

// Sends the three colours and the shininess (0 to 128) for both faces and
// the colour of vertices without one; emission and reflection stay unsent.
class OpenGLMaterialState : public quarn::graphics::MaterialState
{
public:
    explicit OpenGLMaterialState(quarn::graphics::RenderStateCache* cache) : MaterialState(cache) {}
    OpenGLMaterialState(const OpenGLMaterialState&) = default;
    // The vertex colour is also sent by OpenGLVertexBuffer::unbind(), because a drawn colour array
    // changes the current colour behind this state's back.
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLMaterialState(*this); }
};

class OpenGLShadeState : public quarn::graphics::ShadeState
{
public:
    explicit OpenGLShadeState(quarn::graphics::RenderStateCache* cache) : ShadeState(cache) {}
    OpenGLShadeState(const OpenGLShadeState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLShadeState(*this); }
};

class OpenGLStencilBufferState : public quarn::graphics::StencilBufferState
{
public:
    explicit OpenGLStencilBufferState(quarn::graphics::RenderStateCache* cache) : StencilBufferState(cache) {}
    OpenGLStencilBufferState(const OpenGLStencilBufferState&) = default;
    void apply() override;
    quarn::graphics::RenderState* clone() const override { return new OpenGLStencilBufferState(*this); }
};

// The OpenGL comparison of a compare function; GL_ALWAYS for unknown values.
unsigned getGLCompareFunction(std::int32_t function);
// The OpenGL blend factor; GL_ONE for unknown values.
unsigned getGLBlendFactor(std::int32_t factor);
// The OpenGL blend equation of 0 add ... 4 maximum; GL_FUNC_ADD otherwise.
unsigned getGLBlendEquation(std::int32_t operation);
// Like its neighbours it answers a plain unsigned instead of a GLenum, which keeps the OpenGL
// headers out of this one.
unsigned getGLLogicOperation(std::int32_t operation);
unsigned getGLStencilOperation(std::int32_t operation);

} // namespace quarn::opengl
