#pragma once

// What the builder and interpreter tests share: attribute maps made in
// place, and the world's test stage with a display that keeps buffers in
// memory, so that scenes with meshes convert.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apps/pebblewick/maya/attributereaders.h"
#include "apps/pebblewick/maya/entitybuilder.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "quarn/graphics/display.h"
#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/attributes/stringattribute.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"
#include "tests/quarn/visuals/meshfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::maya::test {

using quarn::pebblewick::test::boxNode;
using quarn::test::LogCapture;

// Attributes as a scene names them, keyed by their lower-case names (the
// first of equal keys wins, as in the interpreter).
class Attributes
{
public:
    Attributes& text(const std::string& name, const std::string& value)
    {
        auto* attribute = new quarn::maya::StringAttribute();
        attribute->value = value;
        return add(name, attribute);
    }
    Attributes& flag(const std::string& name, bool value)
    {
        auto* attribute = new quarn::maya::BoolAttribute();
        attribute->value = value;
        return add(name, attribute);
    }
    Attributes& number(const std::string& name, double value)
    {
        auto* attribute = new quarn::maya::DoubleAttribute();
        attribute->value[0] = value;
        return add(name, attribute);
    }
    Attributes& integer(const std::string& name, std::int32_t value)
    {
        auto* attribute = new quarn::maya::LongAttribute();
        attribute->value[0] = value;
        return add(name, attribute);
    }
    Attributes& add(const std::string& name, quarn::maya::MayaAttribute* attribute)
    {
        attribute->name = name;
        m_owned.emplace_back(attribute);
        map.emplace(lowerCase(name), attribute);
        return *this;
    }

    AttributeMap map;

private:
    std::vector<std::unique_ptr<quarn::maya::MayaAttribute>> m_owned;
};

// Puts another level-of-detail builder in place for a scope; the one the
// start-up installed comes back at its end.
class LodBuilderSwap
{
public:
    explicit LodBuilderSwap(MayaLevelInterpreter::LodBuilder builder)
        : m_previous(MayaLevelInterpreter::getLodBuilder())
    {
        MayaLevelInterpreter::setLodBuilder(std::move(builder));
    }
    ~LodBuilderSwap() { MayaLevelInterpreter::setLodBuilder(std::move(m_previous)); }
    LodBuilderSwap(const LodBuilderSwap&) = delete;
    LodBuilderSwap& operator=(const LodBuilderSwap&) = delete;

private:
    MayaLevelInterpreter::LodBuilder m_previous;
};

// The world's stage and a display for buffers.
class MayaWorldFixture : public quarn::pebblewick::test::WorldFixture
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display::setInstance(new quarn::visuals::test::BufferDisplay);
        WorldFixture::SetUp();
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        quarn::graphics::Display::destroyDisplay();
    }
};

} // namespace quarn::pebblewick::maya::test
