/*
 * Checks that apply swaps chosen index buffers of a mesh for the ones a modifier produces and
 * leaves the others alone. For each source the modifier's hook either adds outputs through
 * addSubMesh and returns true, or returns false to keep the source. The tests then compare the
 * order, settings and indices of the resulting sub-meshes.
 */
#include "quarn/visuals/topologymodifier.h"

#include <vector>

#include "quarn/graphics/defaultmaterial.h"
#include "tests/quarn/visuals/meshfixture.h"

namespace quarn::visuals::test {
namespace {

// Splits every buffer of six or more indices into three strips of three;
// keeps the others.
class SplittingModifier : public TopologyModifier
{
protected:
    bool modifyIndexBuffer(IndexBuffer* source) override
    {
        // Returning false before any addSubMesh keeps the source as it is; a null source is
        // declined too.
        if (!source || source->getIndexCount() < 6)
            return false;
        for (std::uint32_t part = 0; part < 3; ++part) {
            IndexBuffer* output = addSubMesh();
            EXPECT_EQ(output->getIndexCount(), 0u);
            EXPECT_EQ(output->getElementSize(), source->getElementSize());
            output->setPrimitiveType(IndexBuffer::TRIANGLE_STRIP);
            // The output starts empty, so it needs its count before it can be locked and written.
            output->setCount(3);
            quarn::graphics::DisplayBufferLock lock(*output, quarn::core::BufferBase::LOCK_WRITE);
            // Strip number part holds part, part + 1, part + 2. The indices of the source are not
            // read; the highest written is 4, which needs a mesh of five vertices.
            for (std::uint32_t i = 0; i < 3; ++i)
                IndexBuffer::writeIndex(lock.data(), output->getElementSize(), i, part + i);
        }
        return true;
    }
};

class TopologyModifierTest : public MeshFixture
{
protected:
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0};
};

TEST_F(TopologyModifierTest, OutputsReplaceTheirSourceInPlace)
{
    quarn::objects::MeshRefPtr mesh =
        makeMesh(VertexFormat(VertexFormat::VF_POSITION), positions, {{0, 1, 2}, {0, 1, 2, 1, 3, 2}, {1, 4, 3}});
    quarn::graphics::MaterialRefPtr material = new quarn::graphics::DefaultMaterial;
    quarn::objects::SubMesh* split = mesh->getSubMeshes()[1].get();
    split->setMaterial(material.get());
    split->setHidden(true);
    IndexBuffer* first = mesh->getSubMeshes()[0]->getIndexBuffer();
    quarn::core::RefPtr<SplittingModifier> modifier = new SplittingModifier;
    modifier->apply(*mesh);
    const auto& subMeshes = mesh->getSubMeshes();
    // One kept, three put in place of the middle one, one kept.
    ASSERT_EQ(subMeshes.size(), 5u);
    EXPECT_EQ(subMeshes[0]->getIndexBuffer(), first) << "kept sub-meshes share their buffer";
    for (std::size_t s = 1; s < 4; ++s) {
        // Only the first output takes over the material, while the hidden state goes to all three.
        EXPECT_EQ(subMeshes[s]->getMaterial(), s == 1 ? material.get() : nullptr) << s;
        EXPECT_TRUE(subMeshes[s]->isHidden()) << s;
        EXPECT_EQ(subMeshes[s]->getIndexBuffer()->getPrimitiveType(), IndexBuffer::TRIANGLE_STRIP);
        EXPECT_EQ(subMeshIndices(*mesh, s), (std::vector<std::uint32_t>{std::uint32_t(s - 1), std::uint32_t(s), std::uint32_t(s + 1)}));
    }
    EXPECT_EQ(subMeshIndices(*mesh, 4), (std::vector<std::uint32_t>{1, 4, 3}));
    EXPECT_EQ(mesh->getVertexBuffer()->getVertexCount(), 5u);

    // A second run starts afresh.
    modifier->apply(*mesh);
    // The outputs have three indices each, below the limit of six, so this run keeps everything;
    // outputs left over from the first run would raise the count.
    EXPECT_EQ(mesh->getSubMeshes().size(), 5u);
}

TEST_F(TopologyModifierTest, VisualsWithoutSubMeshesStayWithout)
{
    quarn::objects::MeshRefPtr mesh = makeMesh(VertexFormat(VertexFormat::VF_POSITION), positions, {});
    quarn::core::RefPtr<SplittingModifier> modifier = new SplittingModifier;
    modifier->apply(*mesh);
    EXPECT_TRUE(mesh->getSubMeshes().empty());
}

} // namespace
} // namespace quarn::visuals::test
