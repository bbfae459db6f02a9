#pragma once

#include "quarn/core/refptr.h"
#include "quarn/graphics/vertexgenerator.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

// A visual whose geometry comes from outside: an importer, a copy of another
// visual or a tool that wrote into it. It never rebuilds its geometry; a
// vertex generator, when set, derives vertex data whenever the vertices are
// marked dirty.
class Mesh : public Visual
{
public:
    Mesh();
    // Shares the vertex buffer, the generator and, through copied
    // sub-meshes, the index buffers and materials.
    Mesh(const Mesh& other);
    ~Mesh() override;

    void updateMesh() override {}
    void updateVertices() override;
    bool classFlag() const override { return m_copiedClassFlag; }
    Mesh* asMesh() override { return this; }
    Visual* clone() const override { return new Mesh(*this); }

    // Replaces this mesh's geometry by an independent copy of the source's;
    // the mesh itself as source changes nothing.
    void loadVisual(Visual* source);

    // Gives the target a copy of the source's vertex buffer and of every
    // sub-mesh's index buffer and material. A source without vertex buffer
    // leaves the target as it was.
    static void copyGeometryFrom(Visual& source, Mesh& target);

    quarn::graphics::VertexGenerator* getVertexGenerator() const { return m_vertexGenerator.get(); }
    void setVertexGenerator(quarn::graphics::VertexGenerator* generator) { m_vertexGenerator = generator; }
    bool getCopiedClassFlag() const { return m_copiedClassFlag; }

private:
    quarn::graphics::VertexGeneratorRefPtr m_vertexGenerator;
    // The source's classFlag at the last geometry copy.
    bool m_copiedClassFlag = false;
};

using MeshRefPtr = quarn::core::RefPtr<Mesh>;

} // namespace quarn::objects
