/*
 * Adapts lib3ds to the importer: callbacks let it read from a std::istream, and helpers translate
 * node kinds, material names and face normals. The callbacks share no state but the stream, passed
 * as the self pointer. Its error flags are never cleared here, so after one failed read later
 * reads and tells fail too.
 */
#include "quarn/modules/lib3ds/lib3dsshim.h"

#include <cstring>

#include <lib3ds/light.h>

namespace quarn::lib3ds::shim {

namespace {

std::istream& streamOf(void* self) { return *static_cast<std::istream*>(self); }

bool failed(const std::istream& stream) { return stream.fail() || stream.bad(); }

Lib3dsBool errorOf(void* self) { return failed(streamOf(self)) ? LIB3DS_TRUE : LIB3DS_FALSE; }

// All or nothing: a request for 6 bytes with 4 left sets failbit and returns 0, not 4.
size_t readFrom(void* self, void* buffer, size_t size)
{
    std::istream& stream = streamOf(self);
    stream.read(static_cast<char*>(buffer), std::streamsize(size));
    return failed(stream) ? 0 : size;
}

// Returns 0 on success and 1 on failure, the reverse of a boolean success flag.
long seekIn(void* self, long offset, Lib3dsIoSeek origin)
{
    std::istream& stream = streamOf(self);
    switch (origin) {
    case LIB3DS_SEEK_SET: stream.seekg(offset, std::ios::beg); break;
    case LIB3DS_SEEK_CUR: stream.seekg(offset, std::ios::cur); break;
    case LIB3DS_SEEK_END: stream.seekg(offset, std::ios::end); break;
    default: return 0;
    }
    return failed(stream) ? 1 : 0;
}

long tellIn(void* self)
{
    std::istream& stream = streamOf(self);
    return failed(stream) ? -1 : long(stream.tellg());
}

} // namespace

NodeType nodeType(Lib3dsFile& file, const Lib3dsNode& node)
{
    switch (node.type) {
    case LIB3DS_AMBIENT_NODE: return NODE_AMBIENT;
    case LIB3DS_OBJECT_NODE: return NODE_MESH_INSTANCE;
    case LIB3DS_CAMERA_NODE: return NODE_CAMERA;
    case LIB3DS_TARGET_NODE: return NODE_CAMERA_TARGET;
    case LIB3DS_LIGHT_NODE: {
        // A light node whose name matches no light in the file counts as an omni light.
        const Lib3dsLight* light = lib3ds_file_light_by_name(&file, node.name);
        return light && light->spot_light ? NODE_SPOTLIGHT : NODE_OMNILIGHT;
    }
    case LIB3DS_SPOT_NODE: return NODE_SPOTLIGHT_TARGET;
    default: return NODE_UNKNOWN;
    }
}

// The I/O object keeps only the stream's address, so the stream must outlive it.
Lib3dsIo* newStreamIo(std::istream& stream) { return lib3ds_io_new(&stream, errorOf, seekIn, tellIn, readFrom, nullptr); }

// Stores pointers into the file's own list, so the table must not be used after the file is freed.
// A second material of the same name still takes a slot in m_materials, which keeps later indices
// in step with the list.
MaterialTable::MaterialTable(const Lib3dsFile& file)
{
    for (Lib3dsMaterial* material = file.materials; material; material = material->next) {
        // The first of two materials with one name is the one faces get.
        m_index.emplace(std::string(material->name, strnlen(material->name, sizeof material->name)),
                        int(m_materials.size()));
        m_materials.push_back(material);
    }
}

int MaterialTable::indexOf(const Lib3dsFace& face) const
{
    // strnlen stops at the array's end, as a name that fills it may lack a terminator.
    const std::size_t length = strnlen(face.material, sizeof face.material);
    if (length == 0)
        return -1;
    const auto found = m_index.find(std::string(face.material, length));
    return found == m_index.end() ? -1 : found->second;
}

std::vector<float> cornerNormals(Lib3dsMesh& mesh)
{
    // Nine floats per face, three corners of three components: 2 faces give 18 floats, read as 6
    // vectors.
    std::vector<float> normals(std::size_t(mesh.faces) * 9);
    if (mesh.faces != 0)
        lib3ds_mesh_calculate_normals(&mesh, reinterpret_cast<Lib3dsVector*>(normals.data()));
    return normals;
}

} // namespace quarn::lib3ds::shim
