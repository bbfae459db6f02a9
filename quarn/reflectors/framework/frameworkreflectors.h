#pragma once

namespace quarn::frameworkreflectors {

void reflectGlobalPropertyMap();
void reflectMaterialBuilder();
void reflectNodeInputBindings();
void reflectFramework();

} // namespace quarn::frameworkreflectors
