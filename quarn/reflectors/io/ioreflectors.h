#pragma once

namespace quarn::ioreflectors {

void reflectArchive();
void reflectQuarnArchive();
void reflectZIPArchive();
void reflectFilePath();
void reflectModuleRegistry();

} // namespace quarn::ioreflectors
