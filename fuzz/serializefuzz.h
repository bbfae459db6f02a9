// Shared by the load-token fuzz targets: a small serializable graph type and
// one load of the input through a given token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/reflector.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::serializefuzz {

class Node : public quarn::core::RefCounted
{
public:
    // Every living node, so that links between them can be cut after a load.
    static inline std::set<Node*> s_alive;
    Node() { s_alive.insert(this); }
    ~Node() override { s_alive.erase(this); }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    Node* getOther() const { return m_other.get(); }
    void setOther(Node* other) { m_other = other; }
    unsigned childCount() const { return static_cast<unsigned>(m_children.size()); }
    unsigned tagCount() const { return static_cast<unsigned>(m_tags.size()); }
    std::string m_name;
    int count = 0;
    float weight = 0.0f;
    quarn::core::RefPtr<Node> m_other;
    std::vector<quarn::core::RefPtr<Node>> m_children;
    std::vector<int> m_tags;
};

// Walks and grows one of a node's lists, so that the tokens' container
// paths are reached: links for the children, plain values for the tags.
template <class Element>
class Elements : public quarn::reflect::ElementIterator, public quarn::reflect::ElementAdder
{
public:
    using List = std::vector<Element> Node::*;
    Elements(List list, quarn::reflect::Type* type) : m_list(list), m_type(type) {}
    quarn::reflect::Value next(const quarn::reflect::Value& owner) override
    {
        const Element& element = (owner.getPointer<Node>()->*m_list)[m_index++];
        if constexpr (std::is_same_v<Element, int>)
            return quarn::reflect::Value(element);
        else
            return quarn::reflect::Value(element.get());
    }
    bool hasNext(const quarn::reflect::Value& owner) override
    {
        return m_index < (owner.getPointer<Node>()->*m_list).size();
    }
    quarn::reflect::Type* type() const override { return m_type; }
    ElementIterator* clone() const override { return new Elements(m_list, m_type); }
    void add(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        if constexpr (std::is_same_v<Element, int>)
            (owner.getPointer<Node>()->*m_list).push_back(element.getValue<int>());
        else
            (owner.getPointer<Node>()->*m_list).emplace_back(element.getPointer<Node>());
    }

private:
    List m_list;
    quarn::reflect::Type* m_type;
    std::size_t m_index = 0;
};

template <class Element>
quarn::reflect::ContainerAnnotation* listOf(std::vector<Element> Node::*list, quarn::reflect::Type* type)
{
    auto* annotation = new quarn::reflect::ContainerAnnotation;
    annotation->setElementIterator(new Elements<Element>(list, type));
    annotation->setElementAdder(new Elements<Element>(list, type));
    annotation->setReadOnly(false);
    return annotation;
}

inline bool registerTypes()
{
    // Malformed input is answered with exceptions by the thousand; a stack
    // trace for each would only slow the search.
    quarn::core::debug::StackTrace::enabled = false;
    quarn::reflect::Reflector<Node>("quarn::serializefuzz::Node")
        .base<quarn::core::RefCounted>()
        .annotate(new quarn::serialize::SerializationAnnotation)
        .constructor<>()
        .property("name", &Node::getName, &Node::setName)
        .property("count", &Node::count)
        .property("weight", &Node::weight)
        .property("other", &Node::getOther, &Node::setOther)
        .property("children", &Node::childCount)
        .annotateProperty(listOf(&Node::m_children, quarn::reflect::typeOf<Node>()))
        .property("tags", &Node::tagCount)
        .annotateProperty(listOf(&Node::m_tags, quarn::reflect::typeOf<int>()));
    return true;
}

template <class Token>
void loadOnce(const uint8_t* data, size_t size)
{
    static const bool registered = registerTypes();
    (void)registered;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Token token;
    try {
        if (token.readRootType(in).empty())
            return;
        in.clear();
        in.seekg(0);
        quarn::reflect::Value root = token.load(in);
        quarn::core::RefPtr<Node> held(root.getPointer<Node>());
        // Cut every link: cycles in the input would otherwise keep nodes.
        std::vector<quarn::core::RefPtr<Node>> all(Node::s_alive.begin(), Node::s_alive.end());
        for (auto& node : all) {
            node->m_other = nullptr;
            node->m_children.clear();
        }
    } catch (const quarn::io::ContentException&) {
    } catch (const quarn::io::FileReadException&) {
    }
}

} // namespace quarn::serializefuzz
