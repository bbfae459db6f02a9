#pragma once

#include <cstdint>

#include "quarn/visuals/meshmodifier.h"

namespace quarn::visuals {

// Brings a visual's buffers into normal form after import: one index size
// for all index buffers, every distinct vertex stored once (in the order of
// the vertices' bytes), and normals regenerated on request.
class MeshNormalizer : public MeshModifier
{
public:
    enum NormalOperation : std::int32_t {
        DONT_TOUCH_NORMALS = 0,
        // Smooth normals per vertex.
        GENERATE_VERTEX_NORMALS = 1,
        // Every triangle's corners get its face normal.
        GENERATE_FACE_NORMALS = 2,
        // Each corner gets its face normal averaged with the sum of the face
        // normals at its vertex.
        GENERATE_MIXED_NORMALS = 3
    };
    // Not named to scripts: vertex normals stay (or are calculated) and each
    // corner also gets its face normal in a new texture-coordinate set.
    static constexpr std::int32_t FACE_NORMALS_IN_TEXTURE_SET = 4;

    // Index buffers of 1-byte indices or with an index past the vertices
    // are refused by an exception before anything changes.
    void apply(quarn::objects::Visual& visual) override;

    NormalOperation getNormalOperation() const { return m_normalOperation; }
    void setNormalOperation(NormalOperation operation) { m_normalOperation = operation; }
    bool getValidate() const { return m_validate; }
    void setValidate(bool validate) { m_validate = validate; }

private:
    std::uint32_t chooseIndexSize(quarn::objects::Visual& visual, bool validate);
    void mergeVertices(quarn::objects::Visual& visual, std::uint32_t indexSize);
    void generateNormals(quarn::objects::Visual& visual, std::int32_t operation);

    bool m_validate = false;
    NormalOperation m_normalOperation = DONT_TOUCH_NORMALS;
};

using MeshNormalizerRefPtr = quarn::core::RefPtr<MeshNormalizer>;

} // namespace quarn::visuals
