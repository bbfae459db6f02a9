#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/linkannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/defaultserializer.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/savetoken.h"
#include "quarn/serialize/serializationannotation.h"

// A small registered object graph for the serialization tests: nodes link
// each other and share meshes; a mesh is written by a serializer of its own.
namespace quarn::serializetest {

class Mesh : public quarn::core::RefCounted
{
public:
    static inline int s_alive = 0;
    Mesh() { ++s_alive; }
    ~Mesh() override { --s_alive; }
    std::string label;
    std::vector<float> points; // pairs of x and y
};
using MeshRefPtr = quarn::core::RefPtr<Mesh>;

class Node : public quarn::core::RefCounted
{
public:
    static inline int s_alive = 0;
    Node() { ++s_alive; }
    ~Node() override { --s_alive; }

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    float getWeight() const { return m_weight; }
    void setWeight(float weight) { m_weight = weight; }
    double getRatio() const { return m_ratio; }
    void setRatio(double ratio) { m_ratio = ratio; }
    Node* getOther() const { return m_other.get(); }
    void setOther(Node* other) { m_other = other; }
    Mesh* getMesh() const { return m_mesh.get(); }
    void setMesh(Mesh* mesh) { m_mesh = mesh; }
    unsigned childCount() const { return static_cast<unsigned>(m_children.size()); }
    unsigned tagCount() const { return static_cast<unsigned>(m_tags.size()); }
    unsigned scoreCount() const { return static_cast<unsigned>(m_scores.size()); }

    std::string m_name;
    int m_count = 0;
    float m_weight = 0.0f;
    double m_ratio = 0.0;
    quarn::core::RefPtr<Node> m_other;
    MeshRefPtr m_mesh;
    std::vector<quarn::core::RefPtr<Node>> m_children;
    std::vector<int> m_tags;
    std::map<std::string, int> m_scores;
};
using NodeRefPtr = quarn::core::RefPtr<Node>;

// One int: the smallest serializable class, for exact file contents.
class Leaf
{
public:
    int n = 0;
};

// Reflected but not marked serializable: files may not create it.
class Secret
{
public:
    int n = 0;
};

// A plain value whose setter keeps a copy of what it is given, so the
// loader destroys the object it made.
class Part
{
public:
    static inline int s_alive = 0;
    Part() { ++s_alive; }
    Part(const Part& other) : size(other.size) { ++s_alive; }
    ~Part() { --s_alive; }
    int size = 0;
};

class Holder
{
public:
    Part* getFirst() const { return const_cast<Part*>(&first); }
    void setFirst(Part* part) { first.size = part->size; }
    Part* getSecond() const { return const_cast<Part*>(&second); }
    void setSecond(Part* part) { second.size = part->size; }
    Part first;
    Part second;
};

class MeshSerializer : public quarn::serialize::DefaultSerializer
{
public:
    quarn::serialize::Serializer* clone() const override { return new MeshSerializer; }
    void serializeImpl(std::ostream& out, const quarn::reflect::Value& value, quarn::serialize::SaveToken& token,
                       quarn::serialize::Chunk& chunk) override;
    void loadChunk(std::istream& in, quarn::reflect::Value& value, quarn::serialize::LoadToken& token,
                   const quarn::serialize::Chunk& chunk) override;
    // Fails for a mesh labelled FAILING_LABEL, after every link is set.
    void afterLoad(quarn::reflect::Value& value, quarn::serialize::LoadToken& token) override;
    static constexpr const char* FAILING_LABEL = "fails after load";
};

void registerGraphTypes();

} // namespace quarn::serializetest
