/*
 * Lends serializers to the process-wide registry for the length of a scope. One class swaps a
 * single entry and restores the one it displaced; the other registers the graphics set once for
 * any depth of nested scopes by counting them.
 */
#include "quarn/scene/scopedserializer.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::scene {

ScopedSerializer::ScopedSerializer(const quarn::reflect::TypeInfoPtr& identity, quarn::serialize::Serializer* serializer)
    : m_identity(identity)
{
    // A null serializer leaves the registry untouched; m_active stays false and the destructor
    // then does nothing.
    if (!serializer)
        return;
    m_previous.reset(quarn::serialize::Serializer::unregisterSerializer(identity));
    quarn::serialize::Serializer::registerSerializer(identity, serializer);
    m_active = true;
}

ScopedSerializer::~ScopedSerializer()
{
    if (!m_active)
        return;
    // The registered serializer is deleted here, so the caller must not delete what it passed in.
    // Scopes on the same identity must end in reverse order, or one would delete the other's
    // serializer.
    delete quarn::serialize::Serializer::unregisterSerializer(m_identity);
    if (m_previous)
        quarn::serialize::Serializer::registerSerializer(m_identity, m_previous.release());
}

namespace {

// A scene load may load a referenced scene inside it; only the outermost
// registers and unregisters, so the inner one leaves the outer's in place.
int& graphicsDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

ScopedGraphicsSerializers::ScopedGraphicsSerializers()
{
    if (graphicsDepth()++ == 0) {
        try {
            quarn::graphics::serializers::registerSerializers(quarn::graphics::Display::instance());
        } catch (...) {
            // No destructor runs for a constructor that throws, so the registration and the count,
            // already raised to 1, are undone here.
            quarn::graphics::serializers::unregisterSerializers();
            --graphicsDepth();
            throw;
        }
    }
}

ScopedGraphicsSerializers::~ScopedGraphicsSerializers()
{
    if (--graphicsDepth() == 0)
        quarn::graphics::serializers::unregisterSerializers();
}

quarn::serialize::Serializer* createSerializerByName(const char* typeName)
{
    quarn::reflect::Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName(typeName);
    if (!type)
        return nullptr;
    quarn::reflect::Value made = type->instantiate();
    return made.getPointer<quarn::serialize::Serializer>();
}

} // namespace quarn::scene
