// Shared by the load-token fuzz targets: a small serializable graph type and
// one load of the input through a given token.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/io/binaryioexception.h"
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
    std::string m_name;
    int count = 0;
    float weight = 0.0f;
    quarn::core::RefPtr<Node> m_other;
};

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
        .property("other", &Node::getOther, &Node::setOther);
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
        for (auto& node : all)
            node->m_other = nullptr;
    } catch (const quarn::io::ContentException&) {
    } catch (const quarn::io::FileReadException&) {
    }
}

} // namespace quarn::serializefuzz
