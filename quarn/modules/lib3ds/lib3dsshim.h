#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <unordered_map>
#include <vector>

#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

// What the importer needs of lib3ds, in the shape it uses: lib3ds 1.3 reads
// through an I/O object of callbacks, numbers its node kinds differently,
// names face materials instead of numbering them and keeps keys in lists.
namespace quarn::lib3ds::shim {

// The node kinds the importer tells apart.
enum NodeType {
    NODE_AMBIENT = 0,
    NODE_MESH_INSTANCE = 1,
    NODE_CAMERA = 2,
    NODE_CAMERA_TARGET = 3,
    NODE_OMNILIGHT = 4,
    NODE_SPOTLIGHT = 5,
    NODE_SPOTLIGHT_TARGET = 6,
    NODE_UNKNOWN = 7
};

// lib3ds keeps omni lights and spotlights in one node kind; the file's light
// of the node's name says which it is.
NodeType nodeType(Lib3dsFile& file, const Lib3dsNode& node);

// An I/O object that reads the stream: read, seek and tell, no writing.
Lib3dsIo* newStreamIo(std::istream& stream);

// The file's materials in list order, with their index by name.
class MaterialTable
{
public:
    explicit MaterialTable(const Lib3dsFile& file);

    std::size_t size() const { return m_materials.size(); }
    Lib3dsMaterial* at(std::size_t index) const { return m_materials[index]; }
    // The face's material index, -1 for none or an unknown name.
    int indexOf(const Lib3dsFace& face) const;

private:
    std::vector<Lib3dsMaterial*> m_materials;
    std::unordered_map<std::string, int> m_index;
};

template <class Key> std::size_t keyCount(const Key* key)
{
    std::size_t count = 0;
    for (; key; key = key->next)
        ++count;
    return count;
}

// One normal per face corner, three per face, smoothed within the faces'
// smoothing groups.
std::vector<float> cornerNormals(Lib3dsMesh& mesh);

} // namespace quarn::lib3ds::shim
