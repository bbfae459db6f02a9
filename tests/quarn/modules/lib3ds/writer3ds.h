/*
 * Assembles a 3DS scene through lib3ds and serialises it into a string, so importer input can be
 * made without touching the disk. Materials, meshes and nodes are created, named and handed to one
 * Lib3dsFile, which owns them from then on; the returned pointers stay usable for further changes
 * while the writer lives. Keys are added to the tracks of nodes in the same manner. Serialising
 * runs the lib3ds writer over a small set of callbacks that treat a growing string as a seekable
 * file.
 */
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/io.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/tracks.h>

namespace quarn::lib3ds::test {

// Builds a 3DS scene with lib3ds and writes it into memory.
class Writer3ds
{
public:
    Writer3ds() : m_file(lib3ds_file_new()) {}
    // Copying is ruled out because two writers would free the same Lib3dsFile.
    Writer3ds(const Writer3ds&) = delete;
    Writer3ds& operator=(const Writer3ds&) = delete;
    ~Writer3ds() { lib3ds_file_free(m_file); }

    Lib3dsFile& file() { return *m_file; }

    Lib3dsMaterial* material(const char* name)
    {
        Lib3dsMaterial* material = lib3ds_material_new();
        // Copies at most one byte less than the field holds, so a longer name is cut. The name is
        // set before the insert because lib3ds files materials by name.
        std::strncpy(material->name, name, sizeof material->name - 1);
        lib3ds_file_insert_material(m_file, material);
        return material;
    }

    // Points as x, y, z triples; faces as three point indices and a material
    // name ("" for none).
    Lib3dsMesh* mesh(const char* name, const std::vector<float>& points,
                     const std::vector<std::array<int, 3>>& faces, const std::vector<std::string>& materials = {})
    {
        Lib3dsMesh* mesh = lib3ds_mesh_new(name);
        // Floats beyond the last full triple are ignored: seven floats make two points.
        lib3ds_mesh_new_point_list(mesh, Lib3dsDword(points.size() / 3));
        for (std::size_t v = 0; v < points.size() / 3; ++v)
            for (int i = 0; i < 3; ++i)
                mesh->pointL[v].pos[i] = points[3 * v + std::size_t(i)];
        lib3ds_mesh_new_face_list(mesh, Lib3dsDword(faces.size()));
        for (std::size_t f = 0; f < faces.size(); ++f) {
            // Point indices are narrowed to 16 bits, so they must not exceed 65535.
            for (int i = 0; i < 3; ++i)
                mesh->faceL[f].points[i] = Lib3dsWord(faces[f][std::size_t(i)]);
            // The material list may be shorter than the face list; the remaining faces get no
            // name.
            if (f < materials.size())
                std::strncpy(mesh->faceL[f].material, materials[f].c_str(), 63);
        }
        // Callers wanting another local frame can overwrite the matrix through the returned
        // pointer before calling bytes().
        lib3ds_matrix_identity(mesh->matrix);
        lib3ds_file_insert_mesh(m_file, mesh);
        return mesh;
    }

    // Takes over a node of whatever kind the caller made. The ids must be set before the insert,
    // since lib3ds uses them to hang the node below its parent; without a parent it becomes a
    // root.
    Lib3dsNode* node(Lib3dsNode* made, const char* name, int id, int parent = LIB3DS_NO_PARENT)
    {
        std::strncpy(made->name, name, sizeof made->name - 1);
        made->node_id = Lib3dsWord(id);
        made->parent_id = Lib3dsWord(parent);
        lib3ds_file_insert_node(m_file, made);
        return made;
    }
    Lib3dsNode* objectNode(const char* name, int id, int parent = LIB3DS_NO_PARENT)
    {
        return node(lib3ds_node_new_object(), name, id, parent);
    }

    // The track links in the key itself and frees it later. The frame is set before the insert
    // because lib3ds keeps keys ordered by frame.
    static void addKey(Lib3dsLin3Track& track, int frame, float x, float y, float z)
    {
        Lib3dsLin3Key* key = lib3ds_lin3_key_new();
        key->tcb.frame = frame;
        key->value[0] = x;
        key->value[1] = y;
        key->value[2] = z;
        lib3ds_lin3_track_insert(&track, key);
    }
    // The rotation goes in as an axis and an angle, not as four quaternion components.
    static void addKey(Lib3dsQuatTrack& track, int frame, float x, float y, float z, float angle)
    {
        Lib3dsQuatKey* key = lib3ds_quat_key_new();
        key->tcb.frame = frame;
        key->axis[0] = x;
        key->axis[1] = y;
        key->axis[2] = z;
        key->angle = angle;
        lib3ds_quat_track_insert(&track, key);
    }
    static void addKey(Lib3dsLin1Track& track, int frame, float value)
    {
        Lib3dsLin1Key* key = lib3ds_lin1_key_new();
        key->tcb.frame = frame;
        key->value = value;
        lib3ds_lin1_track_insert(&track, key);
    }

    // Starts from an empty buffer on each call, so the scene can be changed and written again. No
    // read callback is given, as writing does not need one.
    std::string bytes()
    {
        Buffer buffer;
        Lib3dsIo* io = lib3ds_io_new(&buffer, error, seek, tell, nullptr, write);
        lib3ds_file_write(m_file, io);
        lib3ds_io_free(io);
        return buffer.bytes;
    }

private:
    struct Buffer
    {
        std::string bytes;
        // Kept apart from the string's length because lib3ds seeks back to fill in a chunk's size
        // once its contents are written.
        long position = 0;
    };
    static Lib3dsBool error(void*) { return LIB3DS_FALSE; }
    // Returns 0 for success, as fseek does. From the end of 100 bytes, an offset of -4 gives
    // position 96.
    static long seek(void* self, long offset, Lib3dsIoSeek origin)
    {
        Buffer& b = *static_cast<Buffer*>(self);
        b.position = origin == LIB3DS_SEEK_SET ? offset
                     : origin == LIB3DS_SEEK_CUR ? b.position + offset
                                                 : long(b.bytes.size()) + offset;
        return 0;
    }
    static long tell(void* self) { return static_cast<Buffer*>(self)->position; }
    static size_t write(void* self, const void* data, size_t size)
    {
        Buffer& b = *static_cast<Buffer*>(self);
        // Grows the string only when the write passes its end: with 100 bytes, four bytes at
        // position 2 overwrite in place, while four at 98 extend it to 102.
        if (b.bytes.size() < std::size_t(b.position) + size)
            b.bytes.resize(std::size_t(b.position) + size);
        std::memcpy(&b.bytes[std::size_t(b.position)], data, size);
        b.position += long(size);
        return size;
    }

    Lib3dsFile* m_file;
};

} // namespace quarn::lib3ds::test
