#pragma once

#include <string>
#include <vector>

namespace quarn::assetgen {

struct CharacterBone
{
    std::string name;
    int parent; // index in the list, -1 for the root
    float x, y, z; // offset from the parent, unturned
};

// A box around a bone's rest position, bound wholly to that bone, with a
// material of its own.
struct CharacterMesh
{
    std::string name;
    int bone;
    float halfX, halfY, halfZ;
    float centreX, centreY, centreZ; // relative to the bone's rest position
    std::string texture;
    unsigned char red, green, blue;
};

struct Character
{
    std::string name;
    std::vector<CharacterBone> bones;
    std::vector<CharacterMesh> meshes;
    std::vector<std::string> animations;
};

// Writes the character as Cal3D XML parts into the directory: name.xsf, one
// .xmf and one .xrf per mesh (named after the mesh), one .xaf per animation
// (a second long, a rest-pose keyframe at each end on the root), and the
// model configuration name.cfg naming them; the game's Cal3D builders turn
// each into its binary form when the model is read.
void writeCharacter(const Character& character, const std::string& directory);

} // namespace quarn::assetgen
