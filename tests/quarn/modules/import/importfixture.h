/*
 * Gives importer tests a display without a device and an asset manager that finds files held in
 * memory. SetUp installs both before a test runs, addFile then supplies the contents, and the
 * static helpers read the resulting vertex and index buffers back as plain vectors. The display
 * and the asset manager are shared by the whole process, so a derived fixture that overrides SetUp
 * or TearDown has to call the ones here.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"

namespace quarn::import::test {

// A display that keeps buffers in memory and files served from memory, for
// importers that read their references through the asset manager.
class ImportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
        m_provider = quarn::assets::providers::VirtualAssetProviderRefPtr(new quarn::assets::providers::VirtualAssetProvider);
        quarn::assets::AssetManager::instanceMutable().registerProvider(quarn::assets::AssetProviderRefPtr(m_provider.get()));
    }
    void TearDown() override
    {
        // Providers are unregistered while m_files still holds the bytes they were given, and the
        // display goes last.
        quarn::assets::AssetManager::instanceMutable().unregisterAllProviders();
        m_provider = nullptr;
        quarn::graphics::Display::destroyDisplay();
    }

    void addFile(const std::string& name, const std::string& contents)
    {
        // The text is stored first and the pointer taken from the stored string, because the
        // argument may be gone once the call returns.
        m_files.push_back(contents);
        m_provider->addBuffer(name, m_files.back().data(), std::uint32_t(m_files.back().size()));
    }

    // x, y, z of every vertex.
    static std::vector<float> positions(const quarn::objects::Visual& visual)
    {
        return attribute(visual, quarn::graphics::VertexFormat::SLOT_POSITION, 3);
    }
    // Returns the values flat: component c of vertex i is at i * components + c. The slot has to
    // hold 32-bit floats and be part of the format. A missing or empty buffer gives an empty
    // vector and is never locked.
    static std::vector<float> attribute(const quarn::objects::Visual& visual, int slot, int components)
    {
        std::vector<float> values;
        quarn::graphics::VertexBuffer* vertices = visual.getVertexBuffer();
        if (!vertices || vertices->getVertexCount() == 0)
            return values;
        const auto& format = vertices->getFormat();
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < vertices->getVertexCount(); ++i) {
            const std::uint8_t* at = lock.data() + std::size_t(i) * format.getStride() + format.getOffset(slot);
            for (int c = 0; c < components; ++c) {
                float value;
                // Copied bytewise, since a float inside a vertex need not be aligned for direct
                // access.
                std::memcpy(&value, at + 4 * c, 4);
                values.push_back(value);
            }
        }
        return values;
    }
    static std::vector<std::uint32_t> indices(const quarn::objects::SubMesh& subMesh)
    {
        std::vector<std::uint32_t> values;
        quarn::graphics::IndexBuffer* buffer = subMesh.getIndexBuffer();
        if (!buffer || buffer->getIndexCount() == 0)
            return values;
        quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_READ);
        // The element size is passed along, so callers compare plain 32-bit values whatever width
        // the buffer stores.
        for (std::uint32_t i = 0; i < buffer->getIndexCount(); ++i)
            values.push_back(quarn::graphics::IndexBuffer::readIndex(lock.data(), buffer->getElementSize(), i));
        return values;
    }

private:
    quarn::assets::providers::VirtualAssetProviderRefPtr m_provider;
    // A list, because its elements stay put as more are added. In a vector, growth could move
    // short strings together with their characters and leave earlier pointers dangling.
    std::list<std::string> m_files;
};

} // namespace quarn::import::test
