#pragma once

#include <string>

#include "apps/pebblewick/settings/settingshandler.h"
#include "quarn/graphics/uniform.h"
#include "quarn/math/matrix.h"

namespace quarn::pebblewick::renderer {
class UniformManager;
}

namespace quarn::pebblewick::materials {

// A matrix turning about the y axis at a fixed speed (radians per second),
// for a cloud layer of the sky box; sent at every bind. Its update, run by
// the uniform manager it joined, sets the angle to speed x time.
class RotationUniform : public quarn::graphics::Uniform, public settings::SettingsHandler
{
public:
    RotationUniform(const std::string& name, float speed);
    // Leaves the manager it joined.
    ~RotationUniform() override;

    void update(double time, double step) override;
    void settingChanged(const std::string&, const std::string&) override {}

    // Joins the manager (leaving any earlier one); null only leaves.
    void joinManager(renderer::UniformManager* manager);
    void leaveManager() { joinManager(nullptr); }
    renderer::UniformManager* getManager() const { return m_manager; }

    float getSpeed() const { return m_speed; }
    const quarn::math::Matrix& getMatrix() const { return m_matrix; }

private:
    quarn::math::Matrix m_matrix;
    float m_speed;
    // The manager it was added to, kept so that it leaves that one even
    // when another stage is current by then.
    renderer::UniformManager* m_manager = nullptr;
};

using RotationUniformRefPtr = quarn::core::RefPtr<RotationUniform>;

} // namespace quarn::pebblewick::materials
