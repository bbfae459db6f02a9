#pragma once

#include <vector>

#include "quarn/core/identifier.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {
class Grid;
class SubMesh;
}

namespace quarn::visuals {

class MeshSeeder;

// Rewrites a crowd's instance buffer every update; shared by counting.
class CrowdController : public quarn::core::Updateable, public quarn::core::RefCounted
{
};

using CrowdControllerRefPtr = quarn::core::RefPtr<CrowdController>;

// A visual standing for many small identical things: one vertex of its own
// buffer per instance, filled by a controller or whoever owns the crowd.
class Crowd : public quarn::objects::Visual
{
public:
    Crowd() = default;
    Crowd(const Crowd& other);

    bool classFlag() const override { return false; }
    // Puts the request into world space; kinds with world-space instances
    // call it before adding their geometry.
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    // Runs the controller, then the kind's own refresh.
    void update(double time, double deltaTime) override;
    virtual void updateCrowd() {}

    CrowdController* getController() const { return m_controller.get(); }
    void setController(CrowdController* controller);
    const quarn::math::Matrix& getReferenceMatrix() const { return m_referenceMatrix; }
    void setReferenceMatrix(const quarn::math::Matrix& matrix) { m_referenceMatrix = matrix; }

private:
    CrowdControllerRefPtr m_controller;
    quarn::math::Matrix m_referenceMatrix = quarn::math::Matrix::IDENTITY;
};

// Draws another visual once per instance, offset by the instance position
// along the view axes.
class InstanceCrowd : public Crowd
{
public:
    InstanceCrowd() = default;
    InstanceCrowd(const InstanceCrowd& other) = default;

    void updateMesh() override {}
    void addToRenderQueue(quarn::render::RenderRequest& request) override;
    Visual* clone() const override { return new InstanceCrowd(*this); }

    quarn::objects::Visual* getVisual() const { return m_visual.get(); }
    void setVisual(quarn::objects::Visual* visual);

private:
    quarn::core::RefPtr<quarn::objects::Visual> m_visual;
};

// One seeded instance of a visual, for baking.
struct InstanceRecord
{
    quarn::objects::SubMesh* subMesh = nullptr;
    quarn::graphics::VertexBuffer* vertices = nullptr;
    quarn::math::Matrix matrix;
    quarn::objects::Grid* grid = nullptr;
    quarn::core::RefPtr<quarn::objects::Visual> visual;
};

using InstanceRecords = std::vector<InstanceRecord>;

// One record per placement the seeder hands out.
void collectInstances(MeshSeeder& seeder, quarn::objects::Visual* visual, InstanceRecords& records);
// One camera-independent quad per record in the target; a non-zero attribute
// name adds a float holding the record's index. A visual that is not a grid
// spans its extent.
void bakeInstanceQuads(const InstanceRecords& records, quarn::objects::Visual& target,
    quarn::core::Identifier attribute = quarn::core::Identifier());

} // namespace quarn::visuals
