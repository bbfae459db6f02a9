#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "quarn/assets/scriptfilerule.h"
#include "quarn/core/controllable.h"
#include "quarn/core/refcounted.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/surface.h"

namespace quarn::graphics {

class Display;
class Shader;

// How something looks. The shader is built from it on demand: a change
// only marks the material dirty, and the next reader rebuilds, replacing
// only the render states the build changed and never modifying states or
// shaders that others still use. A material a script made or changed builds
// under that script's file rule, however much later it is first drawn.
class Material : public quarn::core::RefCounted, public quarn::core::Controllable
{
public:
    Material();
    // Builds the source's shader when it is dirty and shares it.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    // Colours for the three arguments; the base gives black and blue.
    virtual void getColors(std::int32_t a, std::int32_t b, std::int32_t c, Color& first, Color& second);
    // Same object, or equal built shaders.
    virtual bool equals(Material& other);
    // A copy of the same class sharing the shader.
    virtual Material* clone() = 0;
    // A copy that will build a shader of its own.
    virtual Material* cloneUnshared();
    virtual void print(std::ostream& out);
    // A new empty shader.
    virtual Shader* createShader(Display& display);
    // Sets the render states of the shader from the material.
    virtual void buildShader(Shader& shader) = 0;

    // The shader, built first when the material is dirty.
    Shader* shader();

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const SurfaceRefPtr& getSurface() const { return m_surface; }
    void setSurface(const SurfaceRefPtr& surface) { m_surface = surface; }
    bool isDirty() const { return m_dirty; }

protected:
    void setDirty()
    {
        m_dirty = true;
        m_fileRule = quarn::assets::ScriptFileRule::taken(m_fileRule);
    }
    // Forgets the built shader, so the next reader builds a new one.
    void dropShader();
    // The build step; run only while dirty.
    void getShader();

private:
    void setShader(Shader* shader);
    void rebuildShared();

    Shader* m_shader = nullptr;
    bool m_dirty = true;
    quarn::assets::ScriptFileRule::Check m_fileRule = nullptr;
    SurfaceRefPtr m_surface;
    std::string m_name;
};

using MaterialRefPtr = quarn::core::RefPtr<Material>;

} // namespace quarn::graphics
