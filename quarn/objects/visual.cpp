/*
 * Holds a visual's vertex buffer and sub-meshes and passes on word of geometry changes. A change
 * in a buffer given to setVertexBuffer arrives through VertexBufferListener, a change of state
 * through raiseFlag, and both end in notifyChange, which tells the listeners and marks the
 * sub-mesh spheres stale. The bounds queries first bring the mesh up to date and then refresh the
 * vertex buffer's bounds if they are stale.
 */
#include "quarn/objects/visual.h"

#include <algorithm>

#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/visualboundingvolumelistener.h"

namespace quarn::objects {

using quarn::graphics::Display;
using quarn::graphics::IndexBuffer;
using quarn::graphics::VertexBuffer;
using quarn::math::Vector;

// The visual's ear on its vertex buffer: new vertices are a geometry change.
class VertexBufferListener : public quarn::graphics::DisplayBufferListener
{
public:
    explicit VertexBufferListener(Visual* visual) : m_visual(visual) {}
    void bufferChanged(quarn::graphics::DisplayBuffer*) override { m_visual->notifyChange(); }

private:
    // Not owned: the visual owns this listener and takes it off the buffer in its destructor.
    Visual* m_visual;
};

Visual::Visual() { initMaterial(); }

// Vertices, sub-meshes, listeners and observers are not taken over; the raised dirty flag marks
// the copy's mesh as still to be built. Occluder and material are shared with the source.
Visual::Visual(const Visual& other)
    : quarn::core::RefCounted(other), quarn::core::Controllable(other), quarn::core::DefaultObservable(),
      quarn::core::Named(other), quarn::core::Dumpable(), m_occluder(other.m_occluder),
      m_flags(other.m_flags | FLAG_MESH_DIRTY), m_material(other.m_material)
{
}

Visual::~Visual()
{
    // Hands the hit records back to their pool; the list itself holds only pointers to them.
    clearIntersections();
    if (m_vertexBuffer && m_vertexBufferListener)
        m_vertexBuffer->removeListener(m_vertexBufferListener.get());
}

void Visual::setVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == m_vertexBuffer.get())
        return;
    // The cached triangles and the ray tree describe the old vertices.
    dropGeometryCaches();
    if (buffer) {
        if (!m_vertexBufferListener)
            m_vertexBufferListener = std::make_unique<VertexBufferListener>(this);
        buffer->addListener(m_vertexBufferListener.get());
    }
    // The old buffer is still held by m_vertexBuffer here, so it is left before the assignment at
    // the end can release it.
    if (m_vertexBuffer && m_vertexBufferListener)
        m_vertexBuffer->removeListener(m_vertexBufferListener.get());
    for (const SubMeshRefPtr& subMesh : m_subMeshes)
        subMesh->releaseBoundsSource();
    m_vertexBuffer = buffer;
}

void Visual::updateVertices() {}

float Visual::boundingSphereRadius()
{
    // Comes first because it may create or refill the vertex buffer that is examined next.
    updateMeshIfDirty();
    if (!m_vertexBuffer)
        return 0.0f;
    if (m_vertexBuffer->isSphereStale())
        m_vertexBuffer->updateBounds();
    return m_vertexBuffer->getRadius();
}

Vector Visual::boundingSphereCenter()
{
    updateMeshIfDirty();
    if (!m_vertexBuffer)
        return Vector();
    if (m_vertexBuffer->isSphereStale())
        m_vertexBuffer->updateBounds();
    return m_vertexBuffer->getCenter();
}

void Visual::getExtent(Vector& minimum, Vector& maximum)
{
    updateMeshIfDirty();
    if (!m_vertexBuffer) {
        minimum = Vector();
        maximum = Vector();
        return;
    }
    // The box has a stale flag of its own, apart from the sphere's.
    if (m_vertexBuffer->isBoxStale())
        m_vertexBuffer->updateBoundingBox();
    minimum = m_vertexBuffer->getBoxMin();
    maximum = m_vertexBuffer->getBoxMax();
}

void Visual::dump(std::ostream& out) const
{
    if (m_vertexBuffer)
        out << *m_vertexBuffer << std::endl;
    else
        out << "No vertices." << std::endl;
    for (const SubMeshRefPtr& subMesh : m_subMeshes)
        if (IndexBuffer* indices = subMesh->getIndexBuffer())
            out << *indices << std::endl;
}

// The usage counts only when the buffer is created; an existing one is returned as it is.
VertexBuffer* Visual::getOrCreateVertexBuffer(Usage usage)
{
    // Visuals that make their own buffer announce its changes themselves,
    // so no buffer listener is registered here.
    if (!m_vertexBuffer)
        m_vertexBuffer = Display::instance().createVertexBuffer(usage);
    return m_vertexBuffer.get();
}

IndexBuffer* Visual::indexBuffer() const
{
    return m_subMeshes.empty() ? nullptr : m_subMeshes.front()->getIndexBuffer();
}

IndexBuffer* Visual::getOrCreateIndexBuffer(Usage usage)
{
    if (m_subMeshes.empty())
        createSubMesh(nullptr, usage);
    SubMesh* first = m_subMeshes.front().get();
    // Needed for a first sub-mesh that was added without indices; one made just above already has
    // its buffer.
    if (!first->getIndexBuffer())
        first->setIndexBuffer(Display::instance().createIndexBuffer(usage));
    return first->getIndexBuffer();
}

SubMesh* Visual::createSubMesh(quarn::graphics::Material* material, Usage usage)
{
    // The local reference keeps the sub-mesh alive until the list holds it; the returned pointer
    // is then valid as long as the list keeps it.
    SubMeshRefPtr subMesh = new SubMesh(Display::instance().createIndexBuffer(usage), material);
    addSubMesh(subMesh.get());
    return subMesh.get();
}

SubMesh* Visual::getOrCreateSubMesh()
{
    if (m_subMeshes.empty())
        addSubMesh(new SubMesh);
    return m_subMeshes.front().get();
}

void Visual::addSubMesh(SubMesh* subMesh)
{
    if (subMesh)
        m_subMeshes.push_back(subMesh);
}

void Visual::removeSubMesh(SubMesh* subMesh)
{
    // Takes out every entry with this pointer, since addSubMesh does not refuse duplicates.
    std::erase_if(m_subMeshes, [subMesh](const SubMeshRefPtr& entry) { return entry.get() == subMesh; });
}

void Visual::clearSubMeshes() { m_subMeshes.clear(); }

void Visual::setOccluder(Visual* occluder)
{
    if (occluder == m_occluder.get())
        return;
    // Observers are told before the switch, while m_occluder still keeps the old occluder alive.
    if (hasObservers("occluder"))
        notifyObservers("occluder", quarn::core::Any(m_occluder.get()), quarn::core::Any(occluder));
    m_occluder = occluder;
}

void Visual::raiseFlag(std::uint32_t bits)
{
    m_flags |= bits;
    // Listeners are told even if the bits were already set; only a call with no bits stays silent.
    if (bits != 0)
        notifyChange();
}

void Visual::notifyChange()
{
    // A listener may take others off the list, and delete them, while it is told.
    m_listeners.tell([this](VisualBoundingVolumeListener* listener) { listener->visualChanged(this); });
    for (const SubMeshRefPtr& subMesh : m_subMeshes)
        subMesh->setBoundsDirty(true);
}

void Visual::addListener(VisualBoundingVolumeListener* listener)
{
    if (listener)
        m_listeners.add(listener);
}

void Visual::removeListener(VisualBoundingVolumeListener* listener) { m_listeners.remove(listener); }

} // namespace quarn::objects
