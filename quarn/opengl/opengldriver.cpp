#include "quarn/opengl/opengldriver.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include "quarn/opengl/extensions.h"

namespace quarn::opengl {

namespace {

// The driver behind the current GLX context.
class CurrentContextDriver : public OpenGLDriver
{
public:
    const char* getString(unsigned name) override { return reinterpret_cast<const char*>(glGetString(name)); }

    bool hasIndexedStrings() override { return glGetStringi != nullptr; }

    const char* getStringAt(unsigned name, unsigned index) override
    {
        return glGetStringi ? reinterpret_cast<const char*>(glGetStringi(name, index)) : nullptr;
    }

    // Some queries answer several values (GL_TEXTURE_FREE_MEMORY_ATI four),
    // so the answer lands in room for the largest.
    int getInteger(unsigned name) override
    {
        GLint values[16] = {};
        glGetIntegerv(name, values);
        return values[0];
    }

    float getFloat(unsigned name) override
    {
        GLfloat values[16] = {};
        glGetFloatv(name, values);
        return values[0];
    }

    const char* getWindowSystemExtensions() override
    {
        ::Display* display = glXGetCurrentDisplay();
        if (!display)
            return nullptr;
        return glXQueryExtensionsString(display, DefaultScreen(display));
    }

    bool hasCurrentContext() override { return glXGetCurrentContext() != nullptr; }

    void drainErrors() override
    {
        // A lost context keeps answering an error; the bound keeps this finite.
        for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
        }
    }
};

CurrentContextDriver s_currentContextDriver;
OpenGLDriver* s_installed = nullptr;

} // namespace

OpenGLDriver::~OpenGLDriver() = default;

OpenGLDriver& OpenGLDriver::instance()
{
    return s_installed ? *s_installed : s_currentContextDriver;
}

OpenGLDriver* OpenGLDriver::install(OpenGLDriver* driver)
{
    OpenGLDriver* previous = s_installed;
    s_installed = driver;
    forgetKeptVersion();
    return previous;
}

} // namespace quarn::opengl
