#pragma once

namespace quarn::serializereflectors {

void reflectLoadToken();
void reflectBinaryLoadToken();
void reflectXMLLoadToken();
void reflectSerializer();
void reflectSerializationAnnotation();
// The module's registrations in their order, for the start-up list.
void reflectSerialize();

} // namespace quarn::serializereflectors
