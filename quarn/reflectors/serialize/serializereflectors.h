#pragma once

namespace quarn::serializereflectors {

void reflectLoadToken();
void reflectBinaryLoadToken();
void reflectXMLLoadToken();
void reflectSerializer();
void reflectSerializationAnnotation();

} // namespace quarn::serializereflectors
