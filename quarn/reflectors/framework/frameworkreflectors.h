#pragma once

namespace quarn::frameworkreflectors {

void reflectGlobalPropertyMap();
void reflectMaterialBuilder();
void reflectFramework();

} // namespace quarn::frameworkreflectors
