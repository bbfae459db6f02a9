#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/symbol.h"
#include "quarn/reflect/typeinfoptr.h"

namespace quarn::core {
class RefCounted;
}

namespace quarn::reflect {

class Constructor;
class EnumerationAnnotation;
class Method;
class Property;
class TypeDestructor;
class Value;
class ValueCaster;
class ValueComparator;
class ValueReader;
class ValueWriter;

// Key of a caster table: the target identity, and the dynamic type a search
// result was found for (null for registered casters).
struct CasterKey
{
    TypeInfoPtr target;
    const Type* dynamicType = nullptr;

    bool operator<(const CasterKey& other) const;
    bool operator==(const CasterKey& other) const
    {
        return target == other.target && dynamicType == other.dynamicType;
    }
};

struct CasterKeyHash
{
    std::size_t operator()(const CasterKey& key) const
    {
        std::size_t hash = std::hash<const void*>()(key.target.get()) * 31u + std::hash<const void*>()(key.dynamicType);
        return hash ^ (key.target.isReference() ? 0x51u : 0u) ^ (key.target.isConst() ? 0xa3u : 0u);
    }
};

// Everything the reflection system knows about one program type.
class Type : public Symbol
{
public:
    using MethodMap = std::map<std::string, std::unique_ptr<Method>, std::less<>>;
    using PropertyMap = std::map<std::string, std::unique_ptr<Property>, std::less<>>;
    using CasterTable = std::map<CasterKey, ValueCaster*>;

    explicit Type(const TypeInfoPtr& identity);
    ~Type() override;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const TypeInfoPtr& identity() const { return m_identity; }

    // Renames under the registry's exclusive lock: a look-up by name on a
    // worker thread reads every type's name while it indexes them, and
    // registrations name the pointer and reference variants after making them.
    void setName(const std::string& name);

    // "const " for a const identity, the name, then " *" or " &" for the variants.
    std::string toString() const;
    std::string getNamespace() const;
    std::string getUndecoratedName() const;

    bool isAtomic() const { return m_bases.empty() && m_methods.empty() && m_properties.empty(); }
    bool isAbstract() const { return m_identity.isAbstract(); }
    bool isConst() const { return m_identity.isConst(); }
    bool isDerivedFrom(const TypeInfoPtr& identity) const;
    bool isDerivedFrom(const Type* type) const { return type && isDerivedFrom(type->identity()); }
    // Whether a value of this type can be bound as the requested identity.
    bool accepts(const TypeInfoPtr& requested) const;
    static bool isCompatible(const Type* a, const Type* b);

    ValueReader* getReader() const;
    ValueWriter* getWriter() const;
    ValueComparator* getComparator() const;
    ValueReader* ownReader() const { return m_reader.get(); }
    ValueWriter* ownWriter() const { return m_writer.get(); }
    ValueComparator* ownComparator() const { return m_comparator.get(); }
    TypeDestructor* destructor() const { return m_destructor.get(); }
    void setReader(ValueReader* reader);
    void setWriter(ValueWriter* writer);
    void setComparator(ValueComparator* comparator);
    void setDestructor(TypeDestructor* destructor);

    Method* getMethod(const Value& object, std::string_view name) const;
    Property* getProperty(const Value& object, std::string_view name) const;
    std::vector<Property*> getAllProperties(const Value& object) const;
    void getAllMethods(const Value& object, std::vector<Method*>& methods) const;
    // This type's own members only.
    Method* findOwnMethod(std::string_view name) const;
    Property* findOwnProperty(std::string_view name) const;

    EnumerationAnnotation* getEnumerationAnnotation() const;
    AnnotationSet& annotationSet() { return m_annotations; }
    const AnnotationSet& annotationSet() const { return m_annotations; }

    // A new object made by the default constructor.
    Value instantiate() const;
    // The constructor chosen for the arguments, or null (may throw on ambiguity).
    Constructor* findConstructor(const Value* arguments, int count) const;

    Type* addBase(Type* base);
    Constructor* addConstructor(Constructor* constructor);
    Method* addMethod(Method* method);
    Property* addProperty(Property* property);
    void removeBase(Type* base);
    void clearBases();
    void removeConstructor(Constructor* constructor);
    void clearConstructors();

    const std::vector<Type*>& bases() const { return m_bases; }
    const std::vector<Constructor*>& constructors() const { return m_constructors; }
    const MethodMap& methods() const { return m_methods; }
    const PropertyMap& properties() const { return m_properties; }

    // Files the caster in this (its source) type's table; replaces and
    // deletes one already filed under the same target.
    ValueCaster* addCaster(const TypeInfoPtr& target, ValueCaster* caster);
    // The registered caster under the key, or null.
    ValueCaster* registeredCaster(const CasterKey& key) const
    {
        if (key.dynamicType)
            return nullptr; // registered casters are filed without dynamic type
        auto found = m_casters.find(key);
        return found != m_casters.end() ? found->second : nullptr;
    }
    // What the search answered for the key before, and whether it answered
    // at all (the answer may be null).
    bool lookupFoundCaster(const CasterKey& key, ValueCaster*& caster) const
    {
        std::lock_guard<std::mutex> lock(m_casterLock);
        auto found = m_found.find(key);
        if (found == m_found.end())
            return false;
        caster = found->second;
        return true;
    }
    // Remembers a search result; a composite is owned from now on.
    void storeFoundCaster(const CasterKey& key, ValueCaster* caster);
    // Forgets the search results.
    void dropFoundCasters();
    const CasterTable& casters() const { return m_casters; }

    Type* referencedType() const { return m_referencedType; }
    Type* pointerType() const { return m_pointerType; }
    Type* constPointerType() const { return m_constPointerType; }
    Type* referenceType() const { return m_referenceType; }
    Type* constReferenceType() const { return m_constReferenceType; }
    // Variants are linked under the registry's exclusive lock: worker
    // threads follow the links in their searches.
    void setReferencedType(Type* type) { setLinked(m_referencedType, type); }
    void setPointerType(Type* type) { setLinked(m_pointerType, type); }
    void setConstPointerType(Type* type) { setLinked(m_constPointerType, type); }
    void setReferenceType(Type* type) { setLinked(m_referenceType, type); }
    void setConstReferenceType(Type* type) { setLinked(m_constReferenceType, type); }

    float priority() const { return m_priority; }
    void setPriority(float priority) { m_priority = priority; }
    bool isRegistered() const { return m_registered; }
    void setRegistered() { m_registered = true; }

    // The up-cast of an object of this type to its counted base, known when
    // that base is registered; null otherwise.
    using RefCountedCast = quarn::core::RefCounted* (*)(void* object);
    RefCountedCast refCountedCast() const { return m_refCountedCast; }
    void setRefCountedCast(RefCountedCast cast) { m_refCountedCast = cast; }

    bool isStringType() const;
    bool isIntType() const;
    bool isUnsignedIntType() const;
    bool isBoolType() const;

protected:
    void renamed() override;

private:
    void setLinked(Type*& link, Type* type);

    TypeInfoPtr m_identity;
    Type* m_referencedType = nullptr;
    Type* m_pointerType = nullptr;
    Type* m_constPointerType = nullptr;
    Type* m_referenceType = nullptr;
    Type* m_constReferenceType = nullptr;
    float m_priority = 0.0f;
    bool m_registered = false;
    RefCountedCast m_refCountedCast = nullptr;

    std::unique_ptr<ValueReader> m_reader;
    std::unique_ptr<ValueWriter> m_writer;
    std::unique_ptr<ValueComparator> m_comparator;
    std::vector<Type*> m_bases;
    std::vector<Constructor*> m_constructors;
    std::unique_ptr<TypeDestructor> m_destructor;
    MethodMap m_methods;
    PropertyMap m_properties;
    CasterTable m_casters;
    // Results of the caster search, so that a repeated conversion costs one lookup.
    std::unordered_map<CasterKey, ValueCaster*, CasterKeyHash> m_found;
    AnnotationSet m_annotations;
    mutable std::mutex m_casterLock;
};

std::ostream& operator<<(std::ostream& out, const Type& type);

} // namespace quarn::reflect
