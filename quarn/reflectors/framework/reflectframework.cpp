#include "quarn/framework/globalpropertymap.h"
#include "quarn/framework/materialbuilder.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/framework/frameworkreflectors.h"

namespace quarn::frameworkreflectors {

using quarn::reflect::Reflector;

// Values pass through as they come and return with their own type.
void reflectGlobalPropertyMap()
{
    using quarn::framework::GlobalPropertyMap;
    Reflector<GlobalPropertyMap>("quarn::framework::GlobalPropertyMap")
        .method("instance", &GlobalPropertyMap::instance)
        .method("getValue", &GlobalPropertyMap::getValue)
        .method("registerValue", &GlobalPropertyMap::registerValue)
        .method("containsKey", &GlobalPropertyMap::containsKey);
}

void reflectMaterialBuilder()
{
    using quarn::framework::MaterialBuilder;
    Reflector<MaterialBuilder>("quarn::framework::MaterialBuilder")
        .method("createShaderProgramState", &MaterialBuilder::createShaderProgramState)
        .method("createTextureState", &MaterialBuilder::createTextureState);
}

void reflectFramework()
{
    reflectGlobalPropertyMap();
    reflectMaterialBuilder();
}

} // namespace quarn::frameworkreflectors
