/*
 * Runs a modifier over a visual's sub-meshes: apply offers each source to modifyIndexBuffer,
 * collects kept copies and addSubMesh outputs in source order, then swaps the visual's list for
 * copies of the result.
 */
#include "quarn/visuals/topologymodifier.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/objects/visual.h"

namespace quarn::visuals {

using quarn::graphics::IndexBuffer;
using quarn::objects::SubMesh;
using quarn::objects::SubMeshRefPtr;

TopologyModifier::~TopologyModifier() = default;

void TopologyModifier::apply(quarn::objects::Visual& visual)
{
    m_outputs.clear();
    // The visual's list is replaced below; hold the sources meanwhile.
    const std::vector<SubMeshRefPtr> sources = visual.getSubMeshes();
    for (const SubMeshRefPtr& source : sources) {
        m_source = source.get();
        m_firstOutput = true;
        // Answering true without having called addSubMesh drops the source from the visual.
        if (!modifyIndexBuffer(source->getIndexBuffer()))
            m_outputs.push_back(new SubMesh(*source));
    }
    m_source = nullptr;
    visual.clearSubMeshes();
    for (const SubMeshRefPtr& output : m_outputs)
        visual.addSubMesh(new SubMesh(*output));
}

IndexBuffer* TopologyModifier::addSubMesh()
{
    // Outputs belong to the source that apply is handing out, so outside modifyIndexBuffer there
    // is nothing to add to.
    if (!m_source)
        return nullptr;
    quarn::graphics::IndexBufferRefPtr indices;
    if (IndexBuffer* source = m_source->getIndexBuffer())
        indices = source->clone();
    else
        indices = quarn::graphics::Display::instance().createIndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    if (!indices)
        return nullptr;
    // The clone brings the source's indices along; emptying it keeps only its settings.
    indices->setSizeInBytes(0);
    SubMeshRefPtr output = new SubMesh(indices.get(), m_firstOutput ? m_source->getMaterial() : nullptr);
    output->setHidden(m_source->isHidden());
    m_firstOutput = false;
    m_outputs.push_back(output);
    return indices.get();
}

} // namespace quarn::visuals
