#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/objects/camera.h"

namespace quarn::framework {

// Moves the audio device's listener to a node's world position on every
// update; the orientation is left alone. The node, usually the camera, is
// kept alive.
class AudioDeviceListenerUpdater : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    explicit AudioDeviceListenerUpdater(quarn::objects::Camera* camera) : m_node(camera) {}

    void update(double time, double deltaTime) override;

    quarn::objects::Node* getNode() const { return m_node.get(); }

private:
    quarn::objects::NodeRefPtr m_node;
};

using AudioDeviceListenerUpdaterRefPtr = quarn::core::RefPtr<AudioDeviceListenerUpdater>;

} // namespace quarn::framework
