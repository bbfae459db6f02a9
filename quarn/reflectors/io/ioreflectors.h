#pragma once

namespace quarn::ioreflectors {

void reflectArchive();
void reflectQuarnArchive();
void reflectZIPArchive();
void reflectFilePath();
void reflectModuleRegistry();
void reflectIPAddress();
void reflectSocket();
void reflectConnection();
void reflectPeer();
void reflectReliableConnection();
// The module's registrations in their order, for the start-up list.
void reflectIo();

} // namespace quarn::ioreflectors
