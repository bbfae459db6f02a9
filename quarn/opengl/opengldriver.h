#pragma once

namespace quarn::opengl {

// What the back end asks of the driver to learn what it can do: its strings,
// its limits and its error state. The process talks to the current OpenGL
// context through the default driver; tests install made-up drivers to try
// the vendor and renderer rules.
class OpenGLDriver
{
public:
    virtual ~OpenGLDriver();

    // glGetString; null when the driver has no such string.
    virtual const char* getString(unsigned name) = 0;
    // Whether the indexed string query exists (OpenGL 3.0).
    virtual bool hasIndexedStrings() = 0;
    virtual const char* getStringAt(unsigned name, unsigned index) = 0;
    // The first value of glGetIntegerv / glGetFloatv.
    virtual int getInteger(unsigned name) = 0;
    virtual float getFloat(unsigned name) = 0;
    // The window system's extension string, null when there is none.
    virtual const char* getWindowSystemExtensions() = 0;
    virtual bool hasCurrentContext() = 0;
    // Reads errors until none is left.
    virtual void drainErrors() = 0;

    // The installed driver; the current OpenGL context unless a test replaced it.
    static OpenGLDriver& instance();
    // Installs a driver (null for the default one) and returns the previous one.
    static OpenGLDriver* install(OpenGLDriver* driver);
};

// Installs a driver for the life of the scope.
class ScopedOpenGLDriver
{
public:
    explicit ScopedOpenGLDriver(OpenGLDriver& driver) : m_previous(OpenGLDriver::install(&driver)) {}
    ~ScopedOpenGLDriver() { OpenGLDriver::install(m_previous); }
    ScopedOpenGLDriver(const ScopedOpenGLDriver&) = delete;
    ScopedOpenGLDriver& operator=(const ScopedOpenGLDriver&) = delete;

private:
    OpenGLDriver* m_previous;
};

} // namespace quarn::opengl
