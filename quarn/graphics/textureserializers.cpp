/*
 * Saves textures as references to their source assets, and texture states as their default
 * properties followed by one chunk for each active unit. A unit's chunk holds a settings block and
 * then a link id, and loading reads them back in that order. The link is only recorded while the
 * chunk is read; the texture is put into its unit later, when the link is resolved.
 */
#include "quarn/graphics/textureserializers.h"

#include <cstddef>
#include <cstring>

#include "quarn/assets/asset.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/savetoken.h"

namespace quarn::graphics::serializers {

namespace {

using quarn::reflect::Value;
using quarn::serialize::Chunk;
using quarn::serialize::LoadToken;
using quarn::serialize::SaveToken;

bool isChunk(const Chunk& chunk, const char* name) { return std::string_view(chunk.name) == name; }

// Describes the single zero written where a unit has no texture; loading reads it through the link
// layout as id 0.
const quarn::serialize::PODLayout& noTextureLayout()
{
    static const quarn::serialize::PODLayout layout =
        quarn::serialize::makePODLayout({quarn::serialize::POD_SIGNED, 1, 32});
    return layout;
}

// A settings block from a file: the flags may hold any byte there, which a
// bool must not.
TextureUnit::Settings readSettings(std::istream& in, LoadToken& token)
{
    using Settings = TextureUnit::Settings;
    // The block is read into plain bytes first, because a bool object holding anything but its two
    // valid representations is undefined behaviour. A flag byte of 7 becomes 1 here, and only then
    // are the bytes copied into the settings.
    unsigned char raw[sizeof(Settings)] = {};
    token.readPOD(in, raw, 1, textureUnitLayout());
    for (std::size_t flag :
         {offsetof(Settings, enabled), offsetof(Settings, matrixIsIdentity), offsetof(Settings, pointSpriteReplace)})
        raw[flag] = raw[flag] != 0;
    Settings settings;
    std::memcpy(&settings, raw, sizeof settings);
    return settings;
}

} // namespace

// ---- textures

Value TextureSerializer::createInstance(const quarn::reflect::Type&) { return Value(new Texture(*m_display)); }

std::string TextureSerializer::typeName(const Value&) { return "quarn::graphics::Texture"; }

void TextureSerializer::serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk&)
{
    const Texture& texture = *value.getPointer<Texture>();
    const quarn::assets::Asset* source = texture.getSourceAsset();
    const std::string name = source ? source->getDescription().getName() : std::string();
    // Without a named source nothing is written, not even the pixels, so such a texture gets no
    // contents from this chunk on loading.
    if (name.empty())
        return;
    const Chunk::Attribute attributes[] = {{"path", name}};
    Chunk chunk = quarn::serialize::openChunk(attributes, 1, token, out, "asset");
    token.closeChunk(out, chunk);
}

void TextureSerializer::loadChunk(std::istream&, Value& value, LoadToken&, const Chunk& chunk)
{
    if (!isChunk(chunk, "asset"))
        return;
    TextureRefPtr loaded = Texture::loadFromFileWithFlags(chunk.getAttribute("path"), 0);
    // The instance already exists and other objects may link to it, so the loaded contents are
    // assigned into it instead of putting another texture in its place.
    value.getPointer<Texture>()->assign(*loaded);
}

// ---- texture states

Value TextureStateSerializer::createInstance(const quarn::reflect::Type&)
{
    return Value(m_display->createTextureState());
}

std::string TextureStateSerializer::typeName(const Value& value)
{
    // The name is looked up for the base type whatever class the display created, so a saved state
    // is not tied to one display's class. The default name serves only when the base type is not
    // registered.
    const quarn::reflect::Type* type =
        quarn::reflect::TypeRegistry::instance().findType(quarn::reflect::TypeInfoPtr::of<TextureState>());
    return type ? type->name() : DefaultSerializer::typeName(value);
}

void TextureStateSerializer::serializeImpl(std::ostream& out, const Value& value, SaveToken& token, Chunk& chunk)
{
    DefaultSerializer::serializeImpl(out, value, token, chunk);
    const TextureState& state = *value.getPointer<TextureState>();
    // Units at or beyond the active count are not written: with 3 active, the chunks carry indices
    // 0, 1 and 2.
    for (std::int32_t index = 0; index < state.activeTextureUnits(); ++index) {
        const TextureUnit& unit = state.textureUnit(static_cast<std::uint32_t>(index));
        const Chunk::Attribute attributes[] = {{"index", static_cast<std::uint32_t>(index)}};
        Chunk unitChunk = quarn::serialize::openChunk(attributes, 1, token, out, "textureunit");
        token.writePOD(out, &unit.getSettings(), 1, textureUnitLayout());
        if (unit.getTexture()) {
            token.writeLink(out, Value(unit.getTexture().get()));
        } else {
            // The zero keeps the chunk's shape the same with or without a texture, since loading
            // always reads an id after the settings.
            const std::int32_t none = 0;
            token.writePOD(out, &none, 1, noTextureLayout());
        }
        token.closeChunk(out, unitChunk);
    }
}

void TextureStateSerializer::loadChunk(std::istream& in, Value& value, LoadToken& token, const Chunk& chunk)
{
    if (!isChunk(chunk, "textureunit"))
        return;
    const std::uint32_t index = readCountAttribute(chunk, "index");
    // The index comes from the file, so it is checked before it selects a unit; UNIT_COUNT itself
    // is already out of range.
    if (index >= TextureState::UNIT_COUNT)
        QUARN_THROW(quarn::io::ContentException, "Invalid texture unit index " + std::to_string(index));
    checkBlock(in, token, 1, textureUnitLayout());
    TextureUnit unit;
    unit.setSettings(readSettings(in, token));
    // At this point the unit carries settings but no texture.
    value.getPointer<TextureState>()->setUnitSettings(index, unit);
    checkBlock(in, token, 1, quarn::serialize::linkLayout());
    std::uint32_t id = 0;
    token.readPOD(in, &id, 1, quarn::serialize::linkLayout());
    if (id != 0) {
        // The unit's index travels with the link as its key, as the link's name is the same for
        // all units. Unit 3 with id 12 records "texture", 12 and key 3, and resolveLink then sets
        // the texture of unit 3.
        const Value unitIndex(index);
        token.addLink(value, "texture", id, &unitIndex);
    }
}

void TextureStateSerializer::resolveLink(const char* propertyName, const Value& object, const Value& target,
                                         const Value& key)
{
    // Links recorded under other names belong to the default properties.
    if (std::string_view(propertyName) != "texture") {
        DefaultSerializer::resolveLink(propertyName, object, target, key);
        return;
    }
    Texture* texture = target.getPointer<Texture>();
    // A unit saved without a texture never gets here, because id 0 records no link; a null target
    // is therefore an error in the content.
    if (!texture)
        QUARN_THROW(quarn::io::ContentException, "A texture unit's link names no texture");
    object.getPointer<TextureState>()->setTexture(key.getValue<std::uint32_t>(), TextureRefPtr(texture));
}

} // namespace quarn::graphics::serializers
