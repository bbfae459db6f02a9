#pragma once

#include <string>
#include <vector>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

// The peer of a connection.
struct AttributeConnection
{
    std::string node;
    std::string attribute;
};

// Attributes that hold no value of their own, only their last connection.
class CompoundAttribute : public MayaAttribute
{
public:
    CompoundAttribute() : MayaAttribute(ATTRIBUTE_COMPOUND) {}
    void setValue(const MELCommand&) override {}
    MayaAttribute* clone() const override { return new CompoundAttribute(*this); }
};

// Stands in for an attribute a connection names but the node does not know.
class DummyAttribute : public MayaAttribute
{
public:
    DummyAttribute() : MayaAttribute(ATTRIBUTE_DUMMY) {}
    void setValue(const MELCommand&) override {}
    MayaAttribute* clone() const override { return new DummyAttribute(*this); }
};

// Collects every connection drawn to it: a shading engine's members and its
// surface shader.
class GenericTypedDataAttribute : public MayaAttribute
{
public:
    GenericTypedDataAttribute() : MayaAttribute(ATTRIBUTE_GENERIC) {}
    void setValue(const MELCommand&) override {}
    void connect(int index, const std::string& node, const std::string& attribute) override;
    MayaAttribute* clone() const override { return new GenericTypedDataAttribute(*this); }

    std::vector<AttributeConnection> connections;
};

// Connections kept at the element index they were drawn to.
class GenericMultiAttribute : public MayaAttribute
{
public:
    GenericMultiAttribute() : MayaAttribute(ATTRIBUTE_GENERICMULTI) {}
    void setValue(const MELCommand&) override {}
    // An index at or beyond the element limit is not stored.
    void connect(int index, const std::string& node, const std::string& attribute) override;
    MayaAttribute* clone() const override { return new GenericMultiAttribute(*this); }

    std::vector<AttributeConnection> connections;
};

} // namespace quarn::maya
