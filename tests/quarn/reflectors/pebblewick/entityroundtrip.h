#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/pebblewick/model/entity.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"

namespace quarn::pebblewick::test {

// Saves the entity in the binary or the XML form and reads it back; the
// copy must come back as the entity's own type.
inline quarn::core::RefPtr<Entity> roundTripEntity(Entity& entity, bool binary)
{
    const quarn::reflect::Value original(&entity);
    std::ostringstream out;
    quarn::serialize::BinarySaveToken binaryToken;
    quarn::serialize::XMLSaveToken xmlToken;
    quarn::serialize::SaveToken& token = binary ? static_cast<quarn::serialize::SaveToken&>(binaryToken)
                                                : static_cast<quarn::serialize::SaveToken&>(xmlToken);
    quarn::serialize::Serializer::saveToStream(out, original, token);
    std::istringstream in(out.str());
    const quarn::reflect::Value loaded = quarn::serialize::Serializer::loadFromStream(in);
    EXPECT_FALSE(loaded.empty());
    if (loaded.empty())
        return nullptr;
    EXPECT_EQ(loaded.dynamicType()->name(), original.dynamicType()->name());
    return loaded.getPointer<Entity>();
}

// Every written value property of the copy reads as the original's (the
// identifier, statics, containers and references aside).
inline void expectWrittenPropertiesEqual(Entity& original, Entity& copy, const std::string& alsoAside = {})
{
    const quarn::reflect::Value before(&original);
    const quarn::reflect::Value after(&copy);
    for (quarn::reflect::Property* property : before.dynamicType()->getAllProperties(before)) {
        if (property->isStatic() || property->getContainerAnnotation() || property->name() == "identifier" ||
            (!alsoAside.empty() && property->name() == alsoAside))
            continue;
        const quarn::reflect::Value was = property->getValue(before);
        const quarn::reflect::Value is = property->getValue(after);
        if (was.getRefCounted() || is.getRefCounted() || was.isNullPointer() || is.isNullPointer() ||
            !was.getWriter())
            continue;
        EXPECT_EQ(was.toString(), is.toString()) << property->name();
    }
}

} // namespace quarn::pebblewick::test
