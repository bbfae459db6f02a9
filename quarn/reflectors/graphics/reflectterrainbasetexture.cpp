/*
 * Describes TerrainBaseTexture and its components to the reflection system, and exposes the
 * component list as a container property. Four small accessor classes carry out iteration,
 * counting, adding and removal; they receive the owning texture in a Value and work on its live
 * list. Iteration hands out references to stored components, and removal takes a component's
 * address, so the two are meant to be used together. The iterator is the only accessor with state.
 */
#include <iterator>
#include <optional>

#include "quarn/graphics/heightmap.h"
#include "quarn/graphics/terrainbasetexture.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/graphics/texturereflectors.h"

namespace quarn::graphicsreflectors {

using quarn::graphics::TerrainBaseTexture;
using quarn::graphics::TerrainBaseTextureComponent;
using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

using ComponentList = TerrainBaseTexture::ComponentList;

ComponentList& componentsOf(const Value& owner) { return owner.getReference<TerrainBaseTexture>().components(); }

// Hands out the stored elements themselves, so that a script can change one
// in place or name it for removal.
class ComponentIterator : public quarn::reflect::ElementIterator
{
public:
    // Places the iterator on the first call; from then on the owner argument is ignored, so one
    // instance serves one pass over one texture. With two components it answers true, true and
    // then false, given a next() after each true. An empty list gives false at once, since begin
    // equals end.
    bool hasNext(const Value& owner) override
    {
        if (!m_position) {
            m_position = componentsOf(owner).begin();
            m_end = componentsOf(owner).end();
        }
        return *m_position != m_end;
    }
    // Relies on hasNext() having run, because it can't find the list by itself: without a
    // position, or at the end, it returns an empty Value.
    Value next(const Value&) override
    {
        if (!m_position || *m_position == m_end)
            return Value();
        // The increment applies to the iterator inside the optional, and the outer dereference
        // uses the position from before the step.
        return Value::fromReference(*(*m_position)++);
    }
    quarn::reflect::Type* type() const override { return quarn::reflect::typeOf<TerrainBaseTextureComponent>(); }
    // The copy starts without a position, whatever this one has reached, so each clone begins its
    // own pass.
    ElementIterator* clone() const override { return new ComponentIterator; }

private:
    // Empty until the first hasNext(). m_end has meaning only once this is set, which is why
    // next() tests this one first. Changing the list during a pass can leave both iterators
    // invalid.
    std::optional<ComponentList::iterator> m_position;
    ComponentList::iterator m_end{};
};

class ComponentCounter : public quarn::reflect::ElementCounter
{
public:
    unsigned count(const Value& owner) const override { return static_cast<unsigned>(componentsOf(owner).size()); }
    bool empty(const Value& owner) const override { return componentsOf(owner).empty(); }
};

class ComponentAdder : public quarn::reflect::ElementAdder
{
public:
    void add(const Value& owner, const Value& element) const override
    {
        owner.getReference<TerrainBaseTexture>().addComponent(element.getValue<TerrainBaseTextureComponent>());
    }
};

class ComponentRemover : public quarn::reflect::ElementRemover
{
public:
    // Works by address: the element should refer to a component held in the list, such as one from
    // ComponentIterator. Adding, by contrast, reads the element as a component value.
    void remove(const Value& owner, const Value& element) const override
    {
        owner.getReference<TerrainBaseTexture>().removeComponent(element.getPointer<const TerrainBaseTextureComponent>());
    }
    void clear(const Value& owner) const override { owner.getReference<TerrainBaseTexture>().clearComponents(); }
};

} // namespace

quarn::reflect::Type* reflectTerrainBaseTexture()
{
    Reflector<TerrainBaseTextureComponent>("quarn::graphics::TerrainBaseTextureComponent")
        .constructor<>()
        .property("filename", &TerrainBaseTextureComponent::getFilename, &TerrainBaseTextureComponent::setFilename)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"filename"}));
    quarn::reflect::registerContainerType<ComponentList>("quarn::graphics::TerrainBaseTexture::ComponentList");
    Reflector<TerrainBaseTexture> reflector("quarn::graphics::TerrainBaseTexture");
    reflector.base<quarn::graphics::Texture>().constructor<>();
    reflector.enumeration<TerrainBaseTexture::Lighting>("quarn::graphics::TerrainBaseTexture::Lighting",
        {{"LIGHT_NONE", TerrainBaseTexture::LIGHT_NONE},
         {"LIGHT_DIRECT", TerrainBaseTexture::LIGHT_DIRECT},
         {"LIGHT_SLOPE", TerrainBaseTexture::LIGHT_SLOPE},
         {"LIGHT_SHADOW", TerrainBaseTexture::LIGHT_SHADOW},
         {"LIGHT_GLOBAL", TerrainBaseTexture::LIGHT_GLOBAL}});
    reflector.method("loadDefaultTexture", &TerrainBaseTexture::loadDefaultTexture)
        .method("compose", &TerrainBaseTexture::compose)
        .property("lighting", &TerrainBaseTexture::getLighting, &TerrainBaseTexture::setLighting)
        .property("lightPosition", &TerrainBaseTexture::getLightPosition, &TerrainBaseTexture::setLightPosition)
        .refPtr();
    // The property has no plain getter, so access goes through these four accessors. They are
    // allocated here and handed over; this function keeps no pointer to them.
    quarn::reflect::addContainerProperty(reflector, "components", new ComponentIterator, new ComponentCounter,
                                         new ComponentAdder, new ComponentRemover);
    return reflector.type();
}

} // namespace quarn::graphicsreflectors
