#pragma once

#include "quarn/framework/requirement.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::pebblewick::settings {

// The game does not support Intel graphics chips: their drivers fail it.
class NoIntelGraphicsRequirement : public quarn::framework::Requirement
{
public:
    explicit NoIntelGraphicsRequirement(quarn::graphics::Display& display) : m_display(display) {}

    bool check(std::ostream& out, int language) override;

private:
    quarn::graphics::Display& m_display;
};

} // namespace quarn::pebblewick::settings
