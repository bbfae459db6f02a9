#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/graphics/color.h"
#include "quarn/graphics/displaybuffer.h"
#include "quarn/graphics/displaycaps.h"
#include "quarn/graphics/displaylistener.h"
#include "quarn/graphics/displaymode.h"
#include "quarn/graphics/viewport.h"

namespace quarn::math {
class Matrix;
}
namespace quarn::objects {
class Light;
}
namespace quarn::input {
class InputManager;
}
namespace quarn::assets {
class Resource;
class ResourceManager;
} // namespace quarn::assets

namespace quarn::graphics {

// The device objects a display makes. Their classes come with the issues of
// their Parts; the display only hands out new ones (reference count 0).
class AlphaBlendState;
class AlphaTestState;
class CullState;
class DepthBufferState;
class FillState;
class FogState;
class LightState;
class LogicalBlendState;
class MaterialState;
class ShadeState;
class ShaderProgramState;
class StencilBufferState;
class TextureState;
class VertexBuffer;
class IndexBuffer;
class PixelBuffer;
class RenderTarget;
class OcclusionQuery;
class Uniform;
class RenderStateCache;

// The abstract rendering device and its process-wide singleton.
// Every device object is made through it; the back end is chosen at run time
// by type name. Not reference counted: the singleton owns it.
class Display
{
public:
    // Bits of getApi.
    enum Api : std::uint32_t { API_OPENGL = 1, API_DIRECT3D = 16 };

    // The flags of clear.
    enum ClearFlag : std::int32_t {
        CLEAR_FRAME_BUFFER = 1,
        CLEAR_DEPTH_BUFFER = 2,
        CLEAR_STENCIL_BUFFER = 4,
        CLEAR_ALL = 2147483647
    };

    // The matrices of the matrix operations and createMatrixUniform.
    enum MatrixKind : std::uint32_t {
        MATRIX_PROJECTION = 0,
        MATRIX_VIEW = 1,
        MATRIX_MODELVIEW = 2,
        MATRIX_MODELVIEW_PROJECTION = 3,
        MATRIX_TEXTURE = 4
    };

    using Usage = DisplayBufferUsageContainer::Usage;
    using ResourceList = std::vector<quarn::assets::Resource*>;

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // ---- virtual operations, in slot order ----

    // 1. Runs the base close (not an override), tells every listener still
    // registered `removed` and deletes the frame buffer and capabilities.
    virtual ~Display();
    // 2. Overrides release their device resources and run this body too.
    virtual void close();
    // 3. The current mode has a non-zero size and a valid pixel format.
    virtual bool isOpen() const;
    // 4. Frame timing: publishes the frame rate.
    virtual void update();
    // 5-17. Render states, ids 0 to 12 of the render-state table.
    virtual AlphaBlendState* createAlphaBlendState() = 0;
    virtual AlphaTestState* createAlphaTestState() = 0;
    virtual CullState* createCullState() = 0;
    virtual DepthBufferState* createDepthBufferState() = 0;
    virtual FillState* createFillState() = 0;
    virtual FogState* createFogState() = 0;
    virtual LightState* createLightState() = 0;
    virtual LogicalBlendState* createLogicalBlendState() = 0;
    virtual MaterialState* createMaterialState() = 0;
    virtual ShadeState* createShadeState() = 0;
    virtual ShaderProgramState* createShaderProgramState() = 0;
    virtual StencilBufferState* createStencilBufferState() = 0;
    virtual TextureState* createTextureState() = 0;
    // 18-22. Buffers, render targets and queries.
    virtual VertexBuffer* createVertexBuffer(Usage usage) = 0;
    virtual IndexBuffer* createIndexBuffer(Usage usage) = 0;
    virtual PixelBuffer* createPixelBuffer(Usage usage) = 0;
    virtual RenderTarget* createRenderTarget() = 0;
    virtual OcclusionQuery* createOcclusionQuery() = 0;
    // 23. Kinds 0 to 3 give the display matrix uniforms, named
    // "projectionMatrix", "viewMatrix", "modelViewMatrix" and
    // "modelViewProjectionMatrix", whose values come from the drawing
    // context (see DrawingMatrices); any other kind gives null.
    virtual Uniform* createMatrixUniform(std::uint32_t kind);
    // 24-25.
    virtual void beginScene();
    virtual void endScene();
    // 26-27. The global ambient light.
    virtual Color getAmbient() const = 0;
    virtual void setAmbient(const Color& color) = 0;
    // 28. Null switches the index off; indices at or above the capabilities'
    // light count are ignored.
    virtual void setLight(std::uint32_t index, const quarn::objects::Light* light) = 0;
    // 29-33. Matrix stacks, by MatrixKind.
    virtual void pushMatrix(std::uint32_t kind) = 0;
    virtual void popMatrix(std::uint32_t kind) = 0;
    virtual void loadMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) = 0;
    virtual void multMatrix(std::uint32_t kind, const quarn::math::Matrix& matrix) = 0;
    virtual quarn::math::Matrix getMatrix(std::uint32_t kind) const = 0;
    // 34. A block of pixels at (x, y).
    virtual void drawPixels(std::int32_t x, std::int32_t y, const void* data, std::uint32_t width,
                            std::uint32_t height, std::uint32_t pitch, const PixelFormat& format) = 0;
    // 35. Base: stores it. Overrides store it and apply it.
    virtual void setViewport(const Viewport& viewport);
    // 36-38. The window.
    virtual void setTitle(const std::string& title) = 0;
    virtual void setIcon(const PixelBuffer* icon) = 0;
    // The vsync byte of DisplayMode: 0 off, 1 on, 2 auto.
    virtual void setVSync(std::uint8_t vsync) = 0;
    // 39. The native window handle; base null.
    virtual void* getWindowHandle() const;

protected:
    // 40. Opens the device in the mode; called only by open.
    virtual void openImpl(const DisplayMode& mode) = 0;

public:
    // 41. Clears the named buffers (bits of ClearFlag) of an open display,
    // the colour buffer to the colour.
    virtual void clear(std::uint32_t flags, const Color& color) = 0;

protected:
    // 42. Appends the modes the device offers; called only by getDisplayModes.
    virtual void queryDisplayModes(std::vector<DisplayMode>& modes) = 0;
    // 43. A new record the caller owns; called only by getCapabilities.
    virtual DisplayCaps* queryCapabilities() = 0;

public:
    // 44. Tells the listeners a new size, unless it is the current one.
    virtual void resize(std::uint32_t width, std::uint32_t height);
    // 45. Tells the listeners, always, then stores the flag.
    virtual void setActive(bool active);
    // 46. Unloads every loaded releasable resource, newest first, into the
    // list; false refuses the mode change.
    virtual bool releaseResources(quarn::assets::ResourceManager& manager, ResourceList& released);
    // 47. Restores the unloaded resources of the list, last first.
    virtual void restoreResources(quarn::assets::ResourceManager& manager, const ResourceList& released);
    // 48. The input manager of the display window; base null.
    virtual quarn::input::InputManager* createInputManager();

protected:
    // 49. The render target of the display's own frame buffer; base null.
    virtual RenderTarget* createFrameBuffer();

public:
    // ---- the singleton ----

    // The singleton; when none exists, logs a warning and installs a
    // NullDisplay.
    static Display& instance();
    // The singleton of the reflected display type of that name, kept when it
    // is of that type already, else made and installed (not opened). A name
    // that is not a registered type derived from Display throws, except the
    // null display's own name.
    static Display* createDisplay(const char* typeName);
    // Closes and deletes the singleton.
    static void destroyDisplay();
    // Whether a singleton exists; never makes one.
    static bool displayCreated();
    // Installs the exit handler on first use, deletes the previous singleton
    // and stores the new one (null allowed).
    static void setInstance(Display* display);
    // A singleton exists and is open; never makes one.
    static bool isDisplayOpen();

    // ---- other operations ----

    // Opens in a valid mode (assertion "mode.isValid()" otherwise).
    void open(const DisplayMode& mode);
    // Switches an open display to another mode keeping the display-dependent
    // resources: released before, restored after. A closed display is only
    // opened. False when releaseResources refused.
    bool changeMode(const DisplayMode& mode);
    // Queried once (again while the device offers none), greatest first.
    const std::vector<DisplayMode>& getDisplayModes();
    // Queried once per opening; the numbers are logged once per process.
    const DisplayCaps& getCapabilities();
    // Made on first use through createFrameBuffer.
    RenderTarget* getFrameBuffer();

    // Whether the caller runs on the thread that made this display. The
    // listener list is not locked: listeners are added, removed and told on
    // that thread only.
    bool isOwnThread() const;
    // Null and listeners present already are ignored.
    void addListener(DisplayListener* listener);
    // Null is ignored; otherwise tells the listener `removed` (also when it
    // was never added) and erases every occurrence.
    void removeListener(DisplayListener* listener);
    // Removes the listener from the singleton and from a display being
    // deleted: what registered with "the display" leaves through this.
    static void forgetListener(DisplayListener* listener);
    // In registration order. Called from a listener while the listeners are
    // being told, it may hold nulls where listeners left meanwhile.
    const std::vector<DisplayListener*>& getListeners() const;

    std::uint32_t width() const;
    std::uint32_t height() const;
    RenderStateCache& renderStateCache() const;
    const Viewport& getViewport() const;
    const DisplayMode& getCurrentMode() const;
    bool isActive() const;
    std::uint32_t getApi() const { return m_api; }
    DisplayStatistics& getStatistics() const;

    // The process-wide flag that the capabilities were logged; for tests.
    static bool capabilitiesLogged();
    static void resetCapabilitiesLogged();

protected:
    // Used by the back ends and the null display.
    Display();

    std::uint32_t m_api;

private:
    // The base body of close, which the destructor runs without dispatch.
    void closeBase();
    // Tells every listener it is removed and forgets them all.
    void dropListeners();

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace quarn::graphics
