/*
 * Holds what reflection knows of one C++ type: its bases, members, accessors, variant links and
 * casters. Lookups start with the type's own tables and go on depth first through its bases, or
 * along the referenced type for reader, writer and comparator. Members and registered casters
 * given to a type are owned by it, while bases and linked types are only pointed to. Edits to
 * names, bases, links and registered casters take the registry's exclusive lock. Added methods and
 * properties and changed bases are announced through noteMemberChange.
 */
#include "quarn/reflect/type.h"

#include <algorithm>
#include <set>

#include "quarn/reflect/constructor.h"
#include "quarn/reflect/constructornotfoundexception.h"
#include "quarn/reflect/enumerationannotation.h"
#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/instantiationofabstracttypeexception.h"
#include "quarn/reflect/memberrevision.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflectionextension.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecaster.h"
#include "quarn/reflect/valuecomparator.h"
#include "quarn/reflect/valuereader.h"
#include "quarn/reflect/valuewriter.h"

namespace quarn::reflect {

// Orders by target first, then by dynamic type, with no dynamic type before any other. Two keys
// with the same target and no dynamic type are equal, which lets addCaster find the caster it
// replaces.
bool CasterKey::operator<(const CasterKey& other) const
{
    if (target < other.target)
        return true;
    if (other.target < target)
        return false;
    if (!dynamicType || !other.dynamicType)
        return !dynamicType && other.dynamicType;
    return dynamicType->identity() < other.dynamicType->identity();
}

Type::Type(const TypeInfoPtr& identity) : Symbol(demangle(*identity.get())), m_identity(identity) {}

void Type::setName(const std::string& name)
{
    auto lock = TypeRegistry::instance().lockForEditing();
    Symbol::setName(name);
}

void Type::renamed() { noteTypeRenamed(); }

Type::~Type()
{
    noteMemberChange();
    for (Constructor* constructor : m_constructors)
        delete constructor;
    dropFoundCasters(); // before the casters its results point to
    for (auto& [key, caster] : m_casters)
        delete caster;
}

std::string Type::toString() const
{
    std::string text = m_identity.isConst() ? "const " + name() : name();
    if (m_identity.isPointer())
        text += " *";
    else if (m_identity.isReference())
        text += " &";
    return text;
}

std::string Type::getNamespace() const
{
    // The search gives the second of the two colons: in "a::B" it is at 2, and the cut at 1 leaves
    // "a". At 0, colon - 1 would wrap around, hence the early exit.
    std::size_t colon = name().rfind(':');
    if (colon == std::string::npos || colon == 0)
        return std::string();
    return name().substr(0, colon - 1);
}

std::string Type::getUndecoratedName() const
{
    // The same "a::B" gives "B"; a name with no colon, or with nothing after it, gives an empty
    // string.
    std::size_t colon = name().rfind(':');
    if (colon == std::string::npos || colon < 2 || colon + 1 == name().size())
        return std::string();
    return name().substr(colon + 1);
}

bool Type::isDerivedFrom(const TypeInfoPtr& identity) const
{
    // A type counts as derived from itself; the recursion relies on this to match a base.
    if (m_identity == identity)
        return true;
    for (const Type* base : m_bases)
        if (base->isDerivedFrom(identity))
            return true;
    return false;
}

// Tells whether a value of this type can stand for the requested one without a caster. A reference
// is judged by the type it refers to: from const T& one may ask for T, const T* or const T&, but
// not for T* or T&, as that would lose the const.
bool Type::accepts(const TypeInfoPtr& requested) const
{
    if (m_identity == requested)
        return true;
    // Smart pointers match only themselves here; their other forms go through casters such as
    // those registerRefPtr files.
    if (m_identity.isSmartPointer())
        return false;
    const Type* base = m_referencedType ? m_referencedType : this;
    auto matches = [&](const Type* variant) { return variant && variant->identity() == requested; };
    if (requested.isPointer()) {
        if (requested.isConst())
            return matches(base->m_constPointerType);
        return matches(base->m_pointerType) && !m_identity.isConst();
    }
    if (requested.isReference()) {
        if (requested.isConst())
            return matches(base->m_constReferenceType);
        return matches(base->m_referenceType) && !m_identity.isConst();
    }
    return base->m_identity == requested;
}

bool Type::isCompatible(const Type* a, const Type* b)
{
    if (!a || !b)
        return false;
    if (a->accepts(b->identity()) || b->accepts(a->identity()))
        return true;
    const Type* plainA = a->m_referencedType ? a->m_referencedType : a;
    const Type* plainB = b->m_referencedType ? b->m_referencedType : b;
    return plainA->isDerivedFrom(plainB->identity()) || plainB->isDerivedFrom(plainA->identity());
}

ValueReader* Type::getReader() const
{
    // The type's own reader wins; a reference without one uses that of the type it refers to, so
    // registration need set it only once.
    for (const Type* type = this; type; type = type->m_referencedType)
        if (type->m_reader)
            return type->m_reader.get();
    return nullptr;
}

ValueWriter* Type::getWriter() const
{
    for (const Type* type = this; type; type = type->m_referencedType)
        if (type->m_writer)
            return type->m_writer.get();
    return nullptr;
}

ValueComparator* Type::getComparator() const
{
    for (const Type* type = this; type; type = type->m_referencedType)
        if (type->m_comparator)
            return type->m_comparator.get();
    return nullptr;
}

void Type::setReader(ValueReader* reader)
{
    // Takes ownership and deletes the reader set before.
    m_reader.reset(reader);
    m_registered = true;
}

void Type::setWriter(ValueWriter* writer)
{
    m_writer.reset(writer);
    m_registered = true;
}

void Type::setComparator(ValueComparator* comparator)
{
    m_comparator.reset(comparator);
    m_registered = true;
}

void Type::setDestructor(TypeDestructor* destructor)
{
    m_destructor.reset(destructor);
    m_registered = true;
}

Method* Type::findOwnMethod(std::string_view name) const
{
    auto found = m_methods.find(name);
    return found != m_methods.end() ? found->second.get() : nullptr;
}

Property* Type::findOwnProperty(std::string_view name) const
{
    auto found = m_properties.find(name);
    return found != m_properties.end() ? found->second.get() : nullptr;
}

Method* Type::getMethod(const Value& object, std::string_view name) const
{
    // The type's own method hides a base's; among the bases, the first added that has a match
    // wins.
    if (Method* method = findOwnMethod(name))
        return method;
    for (const Type* base : m_bases)
        if (Method* method = base->getMethod(object, name))
            return method;
    return nullptr;
}

Property* Type::getProperty(const Value& object, std::string_view name) const
{
    if (Property* property = findOwnProperty(name))
        return property;
    for (const Type* base : m_bases)
        if (Property* property = base->getProperty(object, name))
            return property;
    // Asked last, after the bases and their own extensions, so a registered property wins over one
    // an extension answers.
    if (ReflectionExtension* extension = m_annotations.reflectionExtension())
        return extension->getProperty(object, std::string(name));
    return nullptr;
}

std::vector<Property*> Type::getAllProperties(const Value& object) const
{
    std::vector<Property*> result;
    std::set<std::string_view> names;
    for (const auto& [name, property] : m_properties) {
        result.push_back(property.get());
        names.insert(name);
    }
    // Own properties come first and hide base ones of the same name, and a name met through two
    // bases is listed once. Properties known only to an extension are not listed.
    for (const Type* base : m_bases)
        for (Property* property : base->getAllProperties(object))
            if (names.insert(property->name()).second)
                result.push_back(property);
    return result;
}

// Appends without clearing the list or checking names, so a method redefined in a derived type
// stands before the base's, and both are there.
void Type::getAllMethods(const Value& object, std::vector<Method*>& methods) const
{
    for (const auto& [name, method] : m_methods)
        methods.push_back(method.get());
    for (const Type* base : m_bases)
        base->getAllMethods(object, methods);
}

EnumerationAnnotation* Type::getEnumerationAnnotation() const { return m_annotations.enumerationAnnotation(); }

// Picks the constructor with the highest total: 2 for an argument of the exact type, 1 for a
// convertible one, else the parameter's fallback score. For two parameters, one exact and one
// converted argument make 3 of 4, so that constructor is kept while the search goes on for a
// better one. The arguments may be null when the count is 0. A null answer means that nothing
// fits.
Constructor* Type::findConstructor(const Value* arguments, int count) const
{
    Constructor* best = nullptr;
    int bestScore = 0;
    for (Constructor* constructor : m_constructors) {
        const ParameterList& parameters = constructor->parameters();
        if (static_cast<int>(parameters.size()) != count)
            continue;
        int score = 0;
        for (int i = 0; i < count; ++i) {
            const Parameter& parameter = parameters[static_cast<std::size_t>(i)];
            const TypeInfoPtr& wanted = parameter.type()->identity();
            Type* argumentType = arguments[i].type();
            if (argumentType->identity() == wanted) {
                score += 2;
                continue;
            }
            bool converts = argumentType->accepts(wanted);
            if (!converts) {
                ValueCaster* caster = findCaster(wanted, argumentType, nullptr);
                converts = caster && caster->canCast(argumentType->identity(), wanted);
            }
            if (converts) {
                score += 1;
            } else if (parameter.fallbackScore() != 0) {
                score += parameter.fallbackScore();
            } else {
                score = 0;
                break;
            }
        }
        // A perfect total ends the search. With no arguments 0 is already perfect, so the first
        // constructor without parameters is taken.
        if (score == 2 * count && (score > 0 || count == 0))
            return constructor;
        if (score > bestScore) {
            best = constructor;
            bestScore = score;
        } else if (count == 1 && score != 0 && score == bestScore) {
            // With one argument a tie is an error; with more, the constructor added first stays.
            throw ConstructorNotFoundException::ambiguous(toString(), arguments[0].type()->toString());
        }
    }
    return best;
}

Value Type::instantiate() const
{
    if (m_identity.isAbstract())
        throw InstantiationOfAbstractTypeException(name());
    Constructor* constructor = findConstructor(nullptr, 0);
    if (!constructor)
        throw ConstructorNotFoundException::noDefaultConstructor(name());
    Value result;
    constructor->invoke(result, nullptr, 0);
    return result;
}

// Worker threads walk every type's bases and casters under the registry's
// shared lock (derived types of an importer base, caster searches), so the
// edits they read are made under its exclusive lock.
void Type::setLinked(Type*& link, Type* type)
{
    auto lock = TypeRegistry::instance().lockForEditing();
    link = type;
}

Type* Type::addBase(Type* base)
{
    {
        auto lock = TypeRegistry::instance().lockForEditing();
        m_bases.push_back(base);
    }
    noteMemberChange();
    m_registered = true;
    return base;
}

Constructor* Type::addConstructor(Constructor* constructor)
{
    m_constructors.push_back(constructor);
    m_registered = true;
    return constructor;
}

Method* Type::addMethod(Method* method)
{
    m_registered = true;
    // When the name is taken, try_emplace does not take over the new method, so it is deleted
    // here. The caller gets the kept one and must not use its own pointer after this.
    auto [position, inserted] = m_methods.try_emplace(method->name(), method);
    if (!inserted)
        delete method;
    else
        noteMemberChange();
    return position->second.get();
}

Property* Type::addProperty(Property* property)
{
    m_registered = true;
    auto [position, inserted] = m_properties.try_emplace(property->name(), property);
    if (!inserted)
        delete property;
    else
        noteMemberChange();
    return position->second.get();
}

void Type::removeBase(Type* base)
{
    {
        auto lock = TypeRegistry::instance().lockForEditing();
        auto found = std::find(m_bases.begin(), m_bases.end(), base);
        if (found != m_bases.end())
            m_bases.erase(found);
    }
    noteMemberChange();
}

void Type::clearBases()
{
    {
        auto lock = TypeRegistry::instance().lockForEditing();
        m_bases.clear();
    }
    noteMemberChange();
}

void Type::removeConstructor(Constructor* constructor)
{
    auto found = std::find(m_constructors.begin(), m_constructors.end(), constructor);
    // Not deleted, unlike in clearConstructors: from here on the constructor is the caller's.
    if (found != m_constructors.end())
        m_constructors.erase(found);
}

void Type::clearConstructors()
{
    for (Constructor* constructor : m_constructors)
        delete constructor;
    m_constructors.clear();
}

ValueCaster* Type::addCaster(const TypeInfoPtr& target, ValueCaster* caster)
{
    // Called for its effect: the target's type exists from here on. This comes before the
    // exclusive lock is taken.
    TypeRegistry::instance().getTypeByInfo(target);
    ValueCaster* replaced = nullptr;
    {
        auto edit = TypeRegistry::instance().lockForEditing();
        // The registry's lock comes first, then the type's own; taking the two in the opposite
        // order elsewhere could deadlock.
        std::lock_guard<std::mutex> lock(m_casterLock);
        auto [position, inserted] = m_casters.try_emplace(CasterKey{target, nullptr}, caster);
        if (!inserted) {
            // Only noted here and deleted at the end, once dropFoundCasters has cleared the search
            // results that may hold it.
            replaced = position->second;
            position->second = caster;
        }
    }
    // Earlier search results may hold the replaced caster, or miss a shorter
    // chain through the new one; they go before the replaced caster does,
    // since forgetting them looks at each.
    TypeRegistry& registry = TypeRegistry::instance();
    if (replaced || registry.hasFoundCasters())
        registry.dropFoundCasters();
    else
        forgetRecentCasters(); // searches that found nothing may find it now
    delete replaced;
    return caster;
}

// Remembers a search result, which may be null. Composite casters belong to m_found, while plain
// ones belong to the type they were registered with, so only composites are deleted here and in
// dropFoundCasters. Storing the same caster again changes nothing.
void Type::storeFoundCaster(const CasterKey& key, ValueCaster* caster)
{
    TypeRegistry::instance().noteFoundCaster();
    std::lock_guard<std::mutex> lock(m_casterLock);
    auto [position, inserted] = m_found.try_emplace(key, caster);
    if (!inserted && position->second != caster) {
        if (position->second && position->second->isComposite()) {
            // Recent lookups may still point to the old chain, so they are forgotten before it
            // goes.
            forgetRecentCasters();
            delete position->second;
        }
        position->second = caster;
    }
}

void Type::dropFoundCasters()
{
    forgetRecentCasters();
    std::lock_guard<std::mutex> lock(m_casterLock);
    for (auto& [key, caster] : m_found)
        if (caster && caster->isComposite())
            delete caster;
    m_found.clear();
}

// Exact matches only: a reference or pointer to the type answers false.
bool Type::isStringType() const { return m_identity == TypeInfoPtr::of<std::string>(); }
bool Type::isIntType() const { return m_identity == TypeInfoPtr::of<int>(); }
bool Type::isUnsignedIntType() const { return m_identity == TypeInfoPtr::of<unsigned int>(); }
bool Type::isBoolType() const { return m_identity == TypeInfoPtr::of<bool>(); }

std::ostream& operator<<(std::ostream& out, const Type& type) { return out << type.toString(); }

} // namespace quarn::reflect
