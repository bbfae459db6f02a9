#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/graphics/color.h"
#include "quarn/graphics/primitivetypecontainer.h"
#include "quarn/math/vector.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

// Lets debug code draw primitives vertex by vertex while still going through
// the render queue: callers open batches, one per primitive type, append
// vertices during a frame and commit them at its end; the committed vertices
// of all batches are packed into one buffer and each batch draws its slice.
// After committing, callers raise FLAG_VERTICES_DIRTY.
class ImmediateModeVisual : public quarn::objects::Visual
{
public:
    // Position, colour bytes and one (unused) texture-coordinate set.
    struct Vertex
    {
        float x, y, z;
        std::uint8_t rgba[4];
        float u, v;
    };
    static_assert(sizeof(Vertex) == 24);
    // Position, colour with alpha, one texture-coordinate set.
    static constexpr std::uint32_t FORMAT_FLAGS = 269;
    // The bounds are fixed so that the visual is never culled.
    static constexpr float EXTENT = 20000.0f;

    // A sub-mesh of the visual drawing one slice of the shared vertices.
    class Batch
    {
    public:
        quarn::objects::SubMesh* getSubMesh() const { return m_subMesh.get(); }
        const std::vector<Vertex>& getPending() const { return m_pending; }
        const std::vector<Vertex>& getCommitted() const { return m_committed; }

    private:
        friend class ImmediateModeVisual;
        quarn::objects::SubMeshRefPtr m_subMesh;
        std::vector<Vertex> m_pending;
        std::vector<Vertex> m_committed;
    };

    ImmediateModeVisual();
    // Opens a batch of every type the source has; copies no vertices.
    ImmediateModeVisual(const ImmediateModeVisual& other);
    ~ImmediateModeVisual() override;

    void updateMesh() override;
    void updateVertices() override;
    float boundingSphereRadius() override { return EXTENT; }
    quarn::math::Vector boundingSphereCenter() override { return quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f); }
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new ImmediateModeVisual(*this); }

    // A new batch of that primitive type, owned by the visual.
    Batch* begin(quarn::graphics::PrimitiveTypeContainer::Type type);
    // Colour components become the nearest byte to c * 255, halves up.
    void addVertex(const quarn::graphics::Color& color, const quarn::math::Vector& position, Batch* batch);
    // The pending vertices become the drawn ones.
    void commit(Batch* batch);

    // The nearest byte to c * 255 (halves up), unclamped.
    static std::uint8_t colorByte(float c);

    const std::vector<std::unique_ptr<Batch>>& getBatches() const { return m_batches; }
    // The batch of lines that callers create on first use and reuse.
    Batch* getLineBatch() const { return m_lineBatch; }
    void setLineBatch(Batch* batch) { m_lineBatch = batch; }

private:
    std::vector<std::unique_ptr<Batch>> m_batches;
    Batch* m_lineBatch = nullptr;
};

using ImmediateModeVisualRefPtr = quarn::core::RefPtr<ImmediateModeVisual>;

} // namespace quarn::visuals
