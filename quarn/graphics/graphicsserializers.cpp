/*
 * Registers the serializers of buffers, textures and render states for a display, and describes
 * and checks the binary blocks they deal with. registerUnlessPresent passes each new serializer to
 * the Serializer registry and notes its type and pointer in a list, which unregisterSerializers
 * later walks to delete those still in place. The layout functions describe records as kind, count
 * and bits; readCountAttribute and checkBlock turn bad counts into a ContentException.
 */
#include "quarn/graphics/graphicsserializers.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/bufferserializers.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/fogstate.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstateserializer.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/stencilbufferstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/textureserializers.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/textureunit.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/loadtoken.h"

namespace quarn::graphics::serializers {

namespace {

using quarn::reflect::TypeInfoPtr;
using quarn::serialize::PODLayout;
using quarn::serialize::Serializer;

// The serializers registered here, so that unregistering leaves those of
// others alone.
std::vector<std::pair<TypeInfoPtr, const Serializer*>>& registered()
{
    // Holds plain pointers for comparison; it does not own the serializers.
    static std::vector<std::pair<TypeInfoPtr, const Serializer*>> list;
    return list;
}

// A type may find the serializer of a base; only its own entry counts.
bool hasOwnSerializer(const TypeInfoPtr& identity)
{
    // Unregistering answers only the type's own entry, so it is taken out as a test and put
    // straight back. In between, the type has no entry.
    Serializer* own = Serializer::unregisterSerializer(identity);
    if (own)
        Serializer::registerSerializer(identity, own);
    return own != nullptr;
}

// A type that has a serializer of its own keeps it; the new one is dropped.
void registerUnlessPresent(const TypeInfoPtr& identity, std::unique_ptr<Serializer> serializer)
{
    if (hasOwnSerializer(identity))
        return;
    // Must come before release(), after which get() would answer null. Should the list fail to
    // grow, the unique_ptr still owns the serializer.
    registered().emplace_back(identity, serializer.get());
    Serializer::registerSerializer(identity, serializer.release());
}

// The member pointer names the Display method that makes a State, so one serializer template
// serves the different state types.
template <class State>
void registerState(Display& display, State* (Display::*create)())
{
    registerUnlessPresent(TypeInfoPtr::of<State>(), std::make_unique<RenderStateSerializer<State>>(display, create));
}

std::uint8_t vertexKind(int type)
{
    switch (type) {
    case VertexAttribute::TYPE_FLOAT:
    case VertexAttribute::TYPE_DOUBLE: return quarn::serialize::POD_FLOAT;
    case VertexAttribute::TYPE_BYTE:
    case VertexAttribute::TYPE_SHORT:
    case VertexAttribute::TYPE_INT: return quarn::serialize::POD_SIGNED;
    // Types not listed above are saved as unsigned.
    default: return quarn::serialize::POD_UNSIGNED;
    }
}

} // namespace

void registerSerializers(Display& display)
{
    registerUnlessPresent(TypeInfoPtr::of<VertexBuffer>(), std::make_unique<VertexBufferSerializer>(display));
    registerUnlessPresent(TypeInfoPtr::of<IndexBuffer>(), std::make_unique<IndexBufferSerializer>(display));
    registerUnlessPresent(TypeInfoPtr::of<Texture>(), std::make_unique<TextureSerializer>(display));
    registerRenderStateSerializers(display);
}

void registerRenderStateSerializers(Display& display)
{
    registerState<AlphaBlendState>(display, &Display::createAlphaBlendState);
    registerState<AlphaTestState>(display, &Display::createAlphaTestState);
    registerState<CullState>(display, &Display::createCullState);
    registerState<DepthBufferState>(display, &Display::createDepthBufferState);
    registerState<FillState>(display, &Display::createFillState);
    registerState<FogState>(display, &Display::createFogState);
    registerState<LightState>(display, &Display::createLightState);
    registerState<MaterialState>(display, &Display::createMaterialState);
    registerState<ShaderProgramState>(display, &Display::createShaderProgramState);
    registerState<ShadeState>(display, &Display::createShadeState);
    registerState<StencilBufferState>(display, &Display::createStencilBufferState);
    // Texture states bring their units along, so they have a serializer of their own instead of
    // the template.
    registerUnlessPresent(TypeInfoPtr::of<TextureState>(), std::make_unique<TextureStateSerializer>(display));
}

void unregisterSerializers()
{
    for (const auto& [identity, ours] : registered()) {
        Serializer* current = Serializer::unregisterSerializer(identity);
        // Deleted only if it is still the one noted at registration. A different pointer belongs
        // to someone else and goes back; null means the entry is already gone.
        if (current == ours)
            delete current;
        else if (current)
            Serializer::registerSerializer(identity, current);
    }
    // Empties the list, so a second call does nothing and no deleted pointer stays behind.
    registered().clear();
}

PODLayout vertexLayout(const VertexFormat& format)
{
    PODLayout layout;
    // The first byte is the number of members; three bytes follow for each attribute.
    layout.push_back(static_cast<std::uint8_t>(format.getAttributeCount()));
    for (const VertexAttribute& attribute : format.getAttributes()) {
        const std::uint32_t components = attribute.getSize();
        layout.push_back(vertexKind(attribute.getType()));
        layout.push_back(static_cast<std::uint8_t>(components));
        // Bits per component: three floats take 12 bytes, and 12 * 8 / 3 = 32. The test avoids
        // dividing by zero for an attribute without components.
        layout.push_back(static_cast<std::uint8_t>(components ? attribute.byteSize() * 8 / components : 0));
    }
    return layout;
}

PODLayout indexLayout(std::uint32_t stride)
{
    return quarn::serialize::makePODLayout(
        {quarn::serialize::POD_UNSIGNED, 1, static_cast<std::uint8_t>(stride * 8)});
}

const PODLayout& textureUnitLayout()
{
    using namespace quarn::serialize;
    // The members must follow TextureUnit::Settings in order and size: 23 floats make 92 bytes,
    // then 11 single bytes and one of padding make 104.
    static const PODLayout layout = makePODLayout({
        POD_FLOAT, 16, 32, POD_FLOAT, 6, 32, POD_FLOAT, 1, 32, POD_UNSIGNED, 1, 8,  // planes, matrix, anisotropy, on
        POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8,
        POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8, POD_UNSIGNED, 1, 8,
        POD_PADDING, 1, 8,
    });
    return layout;
}

// Catches a change in size only; fields that swap places still pass, so the layout above has to be
// kept in step by hand.
static_assert(sizeof(TextureUnit::Settings) == 104, "the saved texture-unit block is 104 bytes");

std::uint32_t readCountAttribute(const quarn::serialize::Chunk& chunk, const char* name)
{
    const quarn::serialize::Chunk::Attribute* attribute = chunk.findAttribute(name);
    if (!attribute)
        return 0;
    if (attribute->kind == quarn::serialize::Chunk::Attribute::KIND_NUMBER)
        return attribute->number;
    const std::string& text = attribute->text;
    std::size_t used = 0;
    unsigned long long number = 0;
    try {
        number = std::stoull(text, &used);
    } catch (const std::exception&) {
        // Text that is no number and a number too large for stoull both end here, so the caller
        // sees one kind of exception.
        used = 0;
    }
    // stoull accepts a minus sign and wraps the value: "-18446744073709551615" would come out as 1
    // and pass the range test, hence the search for '-'.
    if (used == 0 || text.find('-') != std::string::npos || number > std::numeric_limits<std::uint32_t>::max())
        QUARN_THROW(quarn::io::ContentException, std::string("Invalid attribute '") + name + "' of chunk '" +
                                                     chunk.name + "': " + text);
    return static_cast<std::uint32_t>(number);
}

std::uint32_t checkBlock(std::istream& in, quarn::serialize::LoadToken& token, std::uint32_t count,
                         const PODLayout& layout)
{
    // Multiplied in 64 bits so that a large count cannot wrap. 100000000 records of 104 bytes are
    // 10400000000 bytes and get refused, where 32 bits would leave 1810065408.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * quarn::serialize::getPODSize(layout);
    // The first test makes the narrowing cast below exact; the second holds the count against what
    // the chunk has room for.
    if (bytes > std::numeric_limits<std::uint32_t>::max() || count > token.podCapacity(in, layout))
        QUARN_THROW(quarn::io::ContentException,
                    "Block of " + std::to_string(count) + " records does not fit its chunk");
    return static_cast<std::uint32_t>(bytes);
}

} // namespace quarn::graphics::serializers
