#pragma once

#include <string>
#include <vector>

#include "quarn/reflect/annotation.h"

namespace quarn::reflect {
class Type;
class AnnotationSet;
}

namespace quarn::serialize {

// Steers the default serializer. On a type it also marks the type as one
// that files may create: a loader refuses every other type name.
class SerializationAnnotation : public quarn::reflect::Annotation
{
public:
    SerializationAnnotation(bool transient = false, bool atomic = false, bool filename = false,
                            std::vector<std::string> extensions = {})
        : m_isTransient(transient), m_isAtomic(atomic), m_isFilename(filename), m_extensions(std::move(extensions))
    {
    }

    bool isTransient() const { return m_isTransient; }
    bool isAtomic() const { return m_isAtomic; }
    bool isFilename() const { return m_isFilename; }
    const std::vector<std::string>& extensions() const { return m_extensions; }

    virtual SerializationAnnotation* clone() const { return new SerializationAnnotation(*this); }

    static const SerializationAnnotation* find(const quarn::reflect::AnnotationSet& annotations);
    static const SerializationAnnotation* find(const quarn::reflect::Type* type);
    // Atomic types and types whose annotation says so are written as data.
    static bool isAtomicType(const quarn::reflect::Type* type);

private:
    bool m_isTransient;
    bool m_isAtomic;
    bool m_isFilename;
    std::vector<std::string> m_extensions;
};

} // namespace quarn::serialize
