/*
 * Gives the Cal3D tests a display whose buffers can be read back, a set of binary parts on disk
 * and short ways into an imported scene. The display is installed once for the whole test program,
 * while the parts are written anew for each test. A test passes configuration text to import, then
 * goes from the scene to its mesh and controller and reads vertices and indices out of the
 * buffers.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/modules/cal3d/cal3dimporter.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"
#include "tests/quarn/assets/managerfixture.h"
#include "tests/quarn/modules/cal3d/cal3dcharacter.h"
#include "tests/support/bufferdisplay.h"

namespace quarn::cal3d::test {

// A display without a device whose buffers live in memory.
using BufferDisplay = quarn::test::BufferDisplay<>;

class BufferDisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { quarn::graphics::Display::setInstance(new BufferDisplay); }
    void TearDown() override { quarn::graphics::Display::destroyDisplay(); }
};

// An inline variable is one object however many sources include this header, so the environment is
// registered once. GoogleTest takes ownership of it and runs it around the whole set of tests.
inline ::testing::Environment* const bufferDisplayEnvironment =
    ::testing::AddGlobalTestEnvironment(new BufferDisplayEnvironment);

// The asset tree holds the binary parts of the two-bone character; tests
// write the configuration and import it.
class Cal3DFixture : public quarn::assets::test::ManagerFixture
{
protected:
    // BufferBase::LOCK_READ, which <fcntl.h> (through the asset fixture) hides behind a macro.
    static constexpr int READ_LOCK = 4;
    // Each line ends in a line feed because the importer skips a last line without one. No scale
    // is given, so the scene keeps scale 1.
    static constexpr const char* PARTS = "skeleton = character.csf\n"
                                         "mesh = body.cmf\n"
                                         "animation = wave.caf\n"
                                         "material = skin.crf\n";

    void SetUp() override
    {
        ManagerFixture::SetUp();
        Cal3DCharacter::saveBinary(m_root);
    }

    // Imports the configuration text into a new scene.
    quarn::core::RefPtr<quarn::scene::Scene> import(const std::string& configuration)
    {
        std::istringstream in(configuration);
        quarn::core::RefPtr<quarn::scene::Scene> scene(new quarn::scene::Scene);
        Cal3DImporter importer;
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. Exceptions
        // pass through to the test.
        EXPECT_TRUE(importer.importStream(in, *scene));
        return scene;
    }

    // The result is a plain pointer into the scene, so the caller keeps the scene alive while
    // using it.
    static quarn::objects::Mesh* meshOf(quarn::scene::Scene& scene)
    {
        return scene.getVisual() ? scene.getVisual()->asMesh() : nullptr;
    }

    // Looks at the first controller only, and gives null when there is no mesh, no controller or
    // one of another type.
    static Cal3DAnimationController* controllerOf(quarn::scene::Scene& scene)
    {
        quarn::objects::Mesh* mesh = meshOf(scene);
        if (!mesh || mesh->getControllers().empty())
            return nullptr;
        return dynamic_cast<Cal3DAnimationController*>(mesh->getControllers().front());
    }

    // Vertex i's float at offset (in floats) of the mesh's current buffer.
    static float vertexFloat(quarn::graphics::VertexBuffer& buffer, std::uint32_t vertex, std::uint32_t offset)
    {
        const auto* data = static_cast<const std::uint8_t*>(buffer.lock(READ_LOCK, 0, 0));
        float value;
        // Offset 7 is 28 bytes into the vertex. The value is copied out before the unlock, after
        // which the pointer must not be used.
        std::memcpy(&value, data + vertex * buffer.getFormat().getStride() + offset * sizeof(float), sizeof value);
        buffer.unlock();
        return value;
    }

    // Widens the indices to 32 bits whatever the buffer's element size, so tests compare plain
    // numbers.
    static std::vector<std::uint32_t> indices(quarn::graphics::IndexBuffer& buffer)
    {
        std::vector<std::uint32_t> result;
        const auto* data = static_cast<const std::uint8_t*>(buffer.lock(READ_LOCK, 0, 0));
        for (std::uint32_t i = 0; i < buffer.getIndexCount(); ++i)
            result.push_back(quarn::graphics::IndexBuffer::readIndex(data, buffer.getElementSize(), i));
        buffer.unlock();
        return result;
    }
};

} // namespace quarn::cal3d::test
