/*
 * Registers the test graph's classes for reflection and supplies the container adapters and the
 * mesh serializer that saving and loading go through. A node's children, tags and scores are read
 * out through iterators and put back through adders or, for scores, a setter by key. A mesh stores
 * its label as a property and its points in a chunk of their own. registerGraphTypes has to run
 * before values of these types are serialized.
 */
#include "tests/quarn/serialize/graph.h"

namespace quarn::serializetest {

using quarn::reflect::Value;
using namespace quarn::serialize;

namespace {

// Walks one of a node's vectors by index; the selector F turns the node and an index into a Value.
// The position lives in the iterator, so each walk needs a fresh one or a clone of one not yet
// advanced.
template <class F>
class NodeIterator : public quarn::reflect::ElementIterator
{
public:
    explicit NodeIterator(F select) : m_select(select) {}
    // Returns the current element and then advances. The selectors index their vector directly, so
    // hasNext must have returned true first.
    Value next(const Value& owner) override { return m_select(*owner.getPointer<Node>(), m_index++); }
    bool hasNext(const Value& owner) override { return m_index < size(*owner.getPointer<Node>()); }
    quarn::reflect::Type* type() const override { return m_type; }
    ElementIterator* clone() const override { return new NodeIterator(*this); }
    // Null until iterate() fills it in, and hasNext calls it without a check.
    unsigned (*size)(const Node&) = nullptr;
    quarn::reflect::Type* m_type = nullptr;

private:
    F m_select;
    unsigned m_index = 0;
};

// Deduces F, since a lambda's type cannot be written out. The size parameter does not depend on F,
// so a lambda without captures converts to the plain function pointer.
template <class F>
NodeIterator<F>* iterate(F select, unsigned (*size)(const Node&), quarn::reflect::Type* type)
{
    auto* iterator = new NodeIterator<F>(select);
    iterator->size = size;
    iterator->m_type = type;
    return iterator;
}

// Unwraps the owner to a Node and leaves the element to the functor. As add is const, F must be
// callable when const, which a lambda is unless marked mutable.
template <class F>
class Adder : public quarn::reflect::ElementAdder
{
public:
    explicit Adder(F add) : m_add(add) {}
    void add(const Value& owner, const Value& element) const override { m_add(*owner.getPointer<Node>(), element); }

private:
    F m_add;
};

// next() stores the entry it returns, so key() and mappedValue() describe the last element handed
// out; before the first call they give an empty string and 0.
class ScoreIterator : public quarn::reflect::MapElementIterator
{
public:
    Value next(const Value& owner) override
    {
        const auto& scores = owner.getPointer<Node>()->m_scores;
        // Map iterators cannot jump, so this steps from the beginning each time. Keeping an index
        // instead of a map iterator lets the object exist before it has seen a node.
        auto at = std::next(scores.begin(), m_index++);
        m_key = at->first;
        m_value = at->second;
        return Value(at->second);
    }
    bool hasNext(const Value& owner) override { return m_index < owner.getPointer<Node>()->m_scores.size(); }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<int>(); }
    ElementIterator* clone() const override { return new ScoreIterator(*this); }
    Value key() const override { return Value(m_key); }
    Value mappedValue() const override { return Value(m_value); }

private:
    std::size_t m_index = 0;
    std::string m_key;
    int m_value = 0;
};

class ScoreSetter : public quarn::reflect::ElementSetter
{
public:
    void set(const Value& owner, const Value& key, const Value& value) const override
    {
        // A key that already exists is overwritten, so for duplicates the last value wins.
        owner.getPointer<Node>()->m_scores[key.getValue<std::string>()] = value.getValue<int>();
    }
};

quarn::reflect::ContainerAnnotation* children()
{
    auto* annotation = new quarn::reflect::ContainerAnnotation;
    annotation->setElementIterator(iterate([](const Node& node, unsigned i) { return Value(node.m_children[i].get()); },
                                           [](const Node& node) { return node.childCount(); },
                                           quarn::reflect::typeOf<Node>()));
    // Builds a counted reference from the raw pointer, so the parent shares ownership of the
    // child.
    auto add = [](Node& node, const Value& element) { node.m_children.emplace_back(element.getPointer<Node>()); };
    annotation->setElementAdder(new Adder<decltype(add)>(add));
    annotation->setReadOnly(false);
    return annotation;
}

quarn::reflect::ContainerAnnotation* tags()
{
    auto* annotation = new quarn::reflect::ContainerAnnotation;
    annotation->setElementIterator(iterate([](const Node& node, unsigned i) { return Value(node.m_tags[i]); },
                                           [](const Node& node) { return node.tagCount(); },
                                           quarn::reflect::typeOf<int>()));
    auto add = [](Node& node, const Value& element) { node.m_tags.push_back(element.getValue<int>()); };
    annotation->setElementAdder(new Adder<decltype(add)>(add));
    annotation->setReadOnly(false);
    return annotation;
}

quarn::reflect::MapAnnotation* scores()
{
    auto* annotation = new quarn::reflect::MapAnnotation;
    annotation->setElementIterator(new ScoreIterator);
    // Entries are stored by key, so a setter takes the place of the adder used for the vectors.
    annotation->setElementSetter(new ScoreSetter);
    annotation->setReadOnly(false);
    return annotation;
}

// One layout element is a whole point, an x and y pair, so callers pass the number of points, not
// of floats. The layout is built on first use and then shared.
const PODLayout& pointLayout()
{
    static const PODLayout layout = makePODLayout({POD_FLOAT, 2, 32});
    return layout;
}

} // namespace

void MeshSerializer::serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk& chunk)
{
    // The base class writes the reflected properties, here the label, before the points follow.
    DefaultSerializer::serializeImpl(out, value, token, chunk);
    const Mesh& mesh = *value.getPointer<Mesh>();
    const unsigned count = static_cast<unsigned>(mesh.points.size() / 2);
    // Six floats make a count of 3. Loading needs the count to size its buffer before it reads the
    // block.
    const Chunk::Attribute attributes[] = {{"count", count}};
    Chunk points = openChunk(attributes, 1, token, out, "points");
    token.writePOD(out, mesh.points.data(), count, pointLayout());
    token.closeChunk(out, points);
}

void MeshSerializer::loadChunk(std::istream& in, Value& value, LoadToken& token, const Chunk& chunk)
{
    // Chunks of other names are left alone.
    if (std::string(chunk.name) != "points")
        return;
    const auto* count = chunk.findAttribute("count");
    if (!count)
        QUARN_THROW(Chunk::MissingAttributeException, chunk.name, "count");
    // The count comes from the file: the token refuses blocks longer than the chunk.
    std::vector<float> points(2 * std::min<unsigned>(static_cast<unsigned>(count->intValue()), 1u << 16));
    // Three points give a buffer of 6 floats. A negative count turns into a huge unsigned number,
    // and the cap cuts it to 65536 points before anything is allocated.
    token.readPOD(in, points.data(), static_cast<unsigned>(points.size() / 2), pointLayout());
    // Assigned only after the read returns, so a read that throws leaves the mesh's points as they
    // were.
    value.getPointer<Mesh>()->points = std::move(points);
}

void MeshSerializer::afterLoad(Value& value, LoadToken& token)
{
    // The base step comes first, so the refusal below strikes a mesh that has otherwise finished
    // loading.
    DefaultSerializer::afterLoad(value, token);
    if (value.getPointer<Mesh>()->label == FAILING_LABEL)
        QUARN_THROW(quarn::core::Exception, "mesh refused after load");
}

void registerGraphTypes()
{
    using quarn::reflect::Reflector;
    // Tests may call this repeatedly; only the first call registers.
    static bool done = false;
    if (done)
        return;
    done = true;
    Reflector<Mesh>("quarn::serializetest::Mesh")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .property("label", &Mesh::label);
    // Mesh carries no SerializationAnnotation; its serializer is tied to the type here instead.
    Serializer::registerSerializer(quarn::reflect::TypeInfoPtr::of<Mesh>(), new MeshSerializer);
    // Each annotateProperty applies to the property named just before it, so the order of the
    // chain matters. The three containers expose only their size as a property, and the annotation
    // gives access to the elements.
    Reflector<Node>("quarn::serializetest::Node")
        .base<quarn::core::RefCounted>()
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("name", &Node::getName, &Node::setName)
        .property("count", &Node::getCount, &Node::setCount)
        .property("weight", &Node::getWeight, &Node::setWeight)
        .property("ratio", &Node::getRatio, &Node::setRatio)
        .property("other", &Node::getOther, &Node::setOther)
        .property("mesh", &Node::getMesh, &Node::setMesh)
        .property("children", &Node::childCount)
        .annotateProperty(children())
        .property("tags", &Node::tagCount)
        .annotateProperty(tags())
        .property("scores", &Node::scoreCount)
        .annotateProperty(scores());
    Reflector<Leaf>("quarn::serializetest::Leaf").annotate(new SerializationAnnotation).constructor<>().property(
        "n", &Leaf::n);
    Reflector<Secret>("quarn::serializetest::Secret").constructor<>().property("n", &Secret::n);
    Reflector<Part>("quarn::serializetest::Part")
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("size", &Part::size);
    // The getters return addresses inside the Holder and the setters copy just the size, so a Part
    // passed to a setter stays separate from the Holder's own.
    Reflector<Holder>("quarn::serializetest::Holder")
        .annotate(new SerializationAnnotation)
        .constructor<>()
        .property("first", &Holder::getFirst, &Holder::setFirst)
        .annotateProperty(new quarn::reflect::LinkAnnotation)
        .property("second", &Holder::getSecond, &Holder::setSecond)
        .annotateProperty(new quarn::reflect::LinkAnnotation);
}

} // namespace quarn::serializetest
