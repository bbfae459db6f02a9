#pragma once

#include <string>
#include <utility>
#include <vector>

#include "quarn/core/any.h"
#include "quarn/core/propertylistener.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visitor.h"
#include "quarn/objects/visual.h"

namespace quarn::objects::test {

// A visual with bounds given by the test; counts its rebuilds.
class FixedVisual : public Visual
{
public:
    FixedVisual(const quarn::math::Vector& center, float radius) { assign(center, radius); }
    // A geometry change, told to the nodes as a real rebuild would.
    void setBounds(const quarn::math::Vector& center, float radius)
    {
        // This also resets the box to the sphere's cube, so an extent set earlier is lost; call
        // setExtent after setBounds to keep a flat box.
        assign(center, radius);
        notifyChange();
    }
    // A local box other than the sphere's cube, as a flat mesh has.
    void setExtent(const quarn::math::Vector& minimum, const quarn::math::Vector& maximum)
    {
        // The sphere keeps its centre and radius, so box and sphere may disagree until the next
        // setBounds.
        m_min = minimum;
        m_max = maximum;
        notifyChange();
    }
    void updateMesh() override { ++rebuilds; }
    float boundingSphereRadius() override { return m_radius; }
    quarn::math::Vector boundingSphereCenter() override { return m_center; }
    void getExtent(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override
    {
        minimum = m_min;
        maximum = m_max;
    }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new FixedVisual(*this); }

    int rebuilds = 0;

private:
    void assign(const quarn::math::Vector& center, float radius)
    {
        m_center = center;
        m_radius = radius;
        // Centre (0, 0, 5) with radius 2 gives a box from (-2, -2, 3) to (2, 2, 7).
        m_min = center - quarn::math::Vector(radius, radius, radius);
        m_max = center + quarn::math::Vector(radius, radius, radius);
    }
    quarn::math::Vector m_center;
    float m_radius;
    quarn::math::Vector m_min;
    quarn::math::Vector m_max;
};

struct Visit
{
    Node* node;
    int code;
    char kind; // 'n' node, 'l' light, 'c' camera
};

// Writes down every node it is handed, in order.
class RecordingVisitor : public Visitor
{
public:
    void begin(Node* root) override { begun.push_back(root); }
    void end() override { ++ended; }
    void visitNode(Node* node, int code) override { visits.push_back({node, code, 'n'}); }
    void visitLight(Light* light, int code) override { visits.push_back({light, code, 'l'}); }
    void visitCamera(Camera* camera, int code) override { visits.push_back({camera, code, 'c'}); }

    int codeOf(const Node* node) const
    {
        // A node that was not visited gives -1. The loop does not stop at a match, so a node
        // visited twice gives the code of its last visit.
        int code = -1;
        for (const Visit& visit : visits)
            if (visit.node == node)
                code = visit.code;
        return code;
    }
    int countOf(const Node* node) const
    {
        int count = 0;
        for (const Visit& visit : visits)
            count += visit.node == node;
        return count;
    }

    std::vector<Visit> visits;
    std::vector<Node*> begun;
    int ended = 0;
};

struct Announcement
{
    std::string name;
    quarn::core::Any oldValue;
    quarn::core::Any newValue;
    std::string listener;
};

// Keeps every announcement it hears, tagged with its own label.
class PropertyRecorder : public quarn::core::PropertyListener
{
public:
    // The log is held by reference, so several recorders can share one and show in which order
    // they were told. It must outlive them all.
    PropertyRecorder(std::vector<Announcement>& log, std::string label) : m_log(log), m_label(std::move(label)) {}
    void propertyChanged(const std::string& name, const quarn::core::Any& oldValue,
                         const quarn::core::Any& newValue) override
    {
        m_log.push_back({name, oldValue, newValue, m_label});
    }
    void listenTo(quarn::core::Observable& observable, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            observable.addObserver(name, this);
    }

private:
    std::vector<Announcement>& m_log;
    std::string m_label;
};

} // namespace quarn::objects::test
