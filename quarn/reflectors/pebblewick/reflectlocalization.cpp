/*
 * Makes addText and clear of LanguageTableTestHelper callable by name. The entry has no base,
 * constructor or property, and the function returns no type.
 */
#include "apps/pebblewick/localization/languagetabletesthelper.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

void reflectLanguageTableTestHelper()
{
    using quarn::pebblewick::LanguageTableTestHelper;
    quarn::reflect::Reflector<LanguageTableTestHelper>("quarn::pebblewick::LanguageTableTestHelper")
        .method("addText", &LanguageTableTestHelper::addText)
        .method("clear", &LanguageTableTestHelper::clear);
}

} // namespace quarn::pebblewickreflectors
