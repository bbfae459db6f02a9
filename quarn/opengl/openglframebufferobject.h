#pragma once

#include <memory>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/graphics/texturerendertarget.h"

namespace quarn::opengl {

class OpenGLPixelBuffer;

// A frame-buffer error: "OpenGL FBO error: ", the error's text and the
// target's textures.
class FBOException : public quarn::core::Exception
{
public:
    FBOException(const std::string& message, const char* file, int line, const char* function)
        : quarn::core::Exception(message, file, line, function)
    {
    }
};

// Renders into its textures through an EXT_framebuffer_object frame buffer.
// The OpenGL objects are built lazily: at the first bind or support test
// after construction, after every change of the attachment set and after the
// display was closed. At most one is bound at a time.
class OpenGLFrameBufferObject : public quarn::graphics::TextureRenderTarget
{
public:
    class Impl;

    OpenGLFrameBufferObject();
    ~OpenGLFrameBufferObject() override;

    void bind() override;
    void unbind() override;
    void clear(std::uint32_t flags, const quarn::graphics::Color& color, float depth) override;
    void addTexture(quarn::graphics::Texture* texture) override;
    void removeTexture(quarn::graphics::Texture* texture) override;
    // Never throws: a failure to build is logged and answers false.
    bool isSupported() const override;

    // The frame-buffer object name; 0 until built.
    unsigned getFramebuffer() const;
    // The depth render buffer made for a target without a depth texture.
    unsigned getDepthRenderbuffer() const;

    // The target bound now, or null.
    static OpenGLFrameBufferObject* getBound();
    // Drawing went back to the window: nothing is bound any more.
    static void forgetBound();

private:
    void attachCubeMapFaces();

    std::unique_ptr<Impl> m_impl;
};

} // namespace quarn::opengl
