#pragma once

#include <vector>

#include "quarn/graphics/uniform.h"

namespace quarn::logic {
class Pacemaker;
}

namespace quarn::pebblewick::renderer {

// The shared uniforms of one level: indexed slots for the game's code and a
// list of uniforms that follow the stage's render updateables while the
// level's renderer is set up. Only the time uniforms the manager makes are
// owned: it keeps updating them whether or not their maker still holds one.
class UniformManager
{
public:
    enum UniformIndex { UNIFORM_CAMERA_SHAKE = 0 };
    static constexpr std::size_t UNIFORM_COUNT = 1;

    using BrightnessMaker = quarn::graphics::Uniform* (*)();

    UniformManager();
    ~UniformManager();
    UniformManager(const UniformManager&) = delete;
    UniformManager& operator=(const UniformManager&) = delete;

    // Whether a manager at that address exists: uniforms that outlive their
    // level (shaders of long-lived materials hold them) must not reach into
    // a manager that went away with it.
    static bool isLive(const UniformManager* manager);

    // A new "time" uniform, listed (and updated while attached) and held by
    // the manager as long as it lives.
    quarn::graphics::Uniform* createTimeUniform();
    // A new brightness uniform bound to the brightness setting; not listed.
    // Null until the render settings have installed their maker.
    quarn::graphics::Uniform* createBrightnessUniform();
    static void setBrightnessMaker(BrightnessMaker maker);

    // An index outside the slots is ignored (reads give null).
    void registerUniform(int index, quarn::graphics::Uniform* uniform);
    quarn::graphics::Uniform* getUniform(int index) const;

    void addUniform(quarn::graphics::Uniform* uniform);
    void removeUniform(quarn::graphics::Uniform* uniform);
    // Puts every listed uniform on the composite's list (once) and keeps
    // later ones there too.
    void attach(quarn::logic::Pacemaker& composite);
    void detach(quarn::logic::Pacemaker& composite);

    const std::vector<quarn::graphics::Uniform*>& getUniforms() const { return m_uniforms; }
    quarn::logic::Pacemaker* getComposite() const { return m_composite; }

private:
    quarn::graphics::Uniform* m_slots[UNIFORM_COUNT] = {};
    std::vector<quarn::graphics::Uniform*> m_uniforms;
    std::vector<quarn::graphics::UniformRefPtr> m_created;
    quarn::logic::Pacemaker* m_composite = nullptr;
};

} // namespace quarn::pebblewick::renderer
