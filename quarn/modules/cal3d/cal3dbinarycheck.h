#pragma once

#include <string>

namespace quarn::cal3d {

// The kinds of Cal3D binary files a configuration names.
enum Cal3DPartKind { PART_SKELETON, PART_ANIMATION, PART_MESH, PART_MATERIAL };

// Cal3D's binary loaders trust every count and index in a file: a count too
// large for the file or an index past its table makes them allocate without
// bound or read outside their tables. The whole file is walked here first;
// a count that does not fit the bytes left, an index outside what it indexes
// or a file that ends early throws ContentException naming the file.
void checkBinaryPart(const std::string& bytes, Cal3DPartKind kind, const std::string& fileName);

} // namespace quarn::cal3d
