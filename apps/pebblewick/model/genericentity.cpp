/*
 * Checks a type text before it becomes the entity's identifier; a rejected text replaces the
 * previous type with "invalid" rather than leaving it in place.
 */
#include "apps/pebblewick/model/genericentity.h"

#include "quarn/core/isvalidid.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick {

void GenericEntity::setType(const std::string& type)
{
    if (quarn::core::isValidID(type.c_str())) {
        m_type = quarn::core::Identifier(type);
        return;
    }
    QUARN_LOG(LOG_WARNING) << type << " isnt a valid identifier" << std::endl;
    m_type = quarn::core::Identifier("invalid");
}

} // namespace quarn::pebblewick
