// Builds level entities from arbitrary bytes, into a world model over the
// null physics. The first byte chooses the form: even, the rest is a Maya
// ASCII scene loaded through the level interpreter; odd, the rest is a list
// of attributes (kind, name, value) and a node type, and the attribute map
// goes through that type's builder with a node holding a box. Broken input
// must be refused by exception or warning; crashes, hangs and leaks are the
// findings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/maya/attributereaders.h"
#include "apps/pebblewick/maya/mayalevelinterpreter.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "fuzz/isolatedimports.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/mayasimpleattribute.h"
#include "quarn/modules/maya/attributes/stringattribute.h"
#include "quarn/modules/maya/mayaattribute.h"
#include "quarn/objects/box.h"
#include "quarn/objects/node.h"
#include "quarn/physics/nullspace.h"

namespace {

bool setUp()
{
    // Caps element counts at 4096, so that a few bytes of input cannot ask for huge arrays.
    quarn::maya::setMaxElementCount(1 << 12);
    quarn::fuzz::isolateImports();
    quarn::core::debug::StackTrace::enabled = false;
    return true;
}

// The names builders read, and two that none does.
const char* const NAMES[] = {
    "type", "name", "id", "dynamic", "collider", "lax", "laxcollision", "friction", "bounce", "density",
    "nophysics", "hidden", "poi", "material", "script", "scriptparameter", "groupid", "sound", "nolod",
    "shadowcaster", "facenormals", "cantcuttext", "cantrocketizetext", "cantpulltext", "returntoorigin",
    "buoyid", "isactive", "swing", "radius", "track", "range", "resource", "performatable", "cutboxid",
    "importance", "cuttexture", "size", "velocity", "angularvelocity", "enabled", "event", "minscale",
    "maxscale", "resourceid", "nextid", "amountfactor", "scalefactor", "texture", "persistent",
    "spawninterval", "anchor1", "anchor2", "segments", "mass", "Type", "other"};

// Decodes the input front to back and never fails: past the end each byte reads as 0, so callers
// need no length checks, but their loops must test empty() to stop early.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_at++]; }
    // Copies raw bytes in the machine's own order, so T must be trivially copyable; a double may
    // come out as NaN or infinity.
    template <class T> T value()
    {
        T out{};
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes)
            b = byte();
        std::memcpy(&out, bytes, sizeof(T));
        return out;
    }
    // Takes a length byte and then 0 to 23 characters: a length byte of 30 gives 6. The text is
    // shorter if the input ends first.
    std::string text()
    {
        const std::size_t length = byte() % 24;
        std::string out;
        for (std::size_t i = 0; i < length && !empty(); ++i)
            out += static_cast<char>(byte());
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Returns a new attribute that the caller must own. The name is left for the caller to set, and
// the default kind consumes no bytes beyond the one that chose it.
quarn::maya::MayaAttribute* readAttribute(Reader& in)
{
    switch (in.byte() % 5) {
    case 0: {
        auto* a = new quarn::maya::BoolAttribute();
        a->value = in.byte() & 1;
        return a;
    }
    case 1: {
        auto* a = new quarn::maya::LongAttribute();
        a->value[0] = in.value<std::int32_t>();
        return a;
    }
    case 2: {
        auto* a = new quarn::maya::DoubleAttribute();
        a->value[0] = in.value<double>();
        return a;
    }
    case 3: {
        auto* a = new quarn::maya::StringAttribute();
        a->value = in.text();
        return a;
    }
    default: return new quarn::maya::Double3Attribute();
    }
}

void buildFromAttributes(quarn::pebblewick::maya::MayaLevelInterpreter& interpreter,
                         quarn::pebblewick::WorldModel& world, Reader& in)
{
    const auto& types = interpreter.getTypeTable();
    // Declared outside the loop because the maps hold plain pointers: the attributes of earlier
    // nodes stay alive until all nodes are built.
    std::vector<std::unique_ptr<quarn::maya::MayaAttribute>> owned;
    // Up to four nodes, so that ropes find (or miss) their anchors.
    for (int node = 0; node < 4 && !in.empty(); ++node) {
        auto type = types.begin();
        // A byte modulo the table size gives an index from 0 to size - 1, so the table must not be
        // empty.
        std::advance(type, in.byte() % types.size());
        quarn::pebblewick::maya::AttributeMap map;
        const int count = in.byte() % 12;
        for (int i = 0; i < count && !in.empty(); ++i) {
            const char* name = NAMES[in.byte() % std::size(NAMES)];
            owned.emplace_back(readAttribute(in));
            owned.back()->name = name;
            // The attribute keeps its spelling from NAMES, while the map key goes through
            // lowerCase.
            map.emplace(quarn::pebblewick::maya::lowerCase(name), owned.back().get());
        }
        quarn::objects::NodeRefPtr sceneNode(new quarn::objects::Node());
        sceneNode->setName(in.text());
        // Only an odd byte adds the box, so builders also meet nodes without a visual.
        if (in.byte() & 1)
            sceneNode->setVisual(new quarn::objects::Box(1.0f, 1u));
        // Caught for each node, so that one refused entity does not keep the following nodes from
        // being built.
        try {
            type->second->buildEntity(nullptr, &world, map, sceneNode.get());
        } catch (const std::exception&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    // An empty input has no form byte, and size - 1 would wrap around below.
    if (size == 0)
        return 0;
    // Space and root are declared before the world and so outlive it; world and target hold plain
    // pointers to them.
    quarn::core::RefPtr<quarn::physics::Space> space(new quarn::physics::NullSpace);
    quarn::objects::NodeRefPtr root(new quarn::objects::Node());
    {
        quarn::pebblewick::WorldModel world(space.get());
        {
            // The inner block destroys the interpreter before the world it points to is shut down.
            quarn::pebblewick::maya::MayaLevelInterpreter::Target target;
            target.world = &world;
            target.sceneRoot = root.get();
            target.levelName = "fuzz";
            quarn::pebblewick::maya::MayaLevelInterpreter interpreter(target);
            if (data[0] & 1) {
                Reader in(data + 1, size - 1);
                buildFromAttributes(interpreter, world, in);
            } else {
                std::istringstream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
                // A scene refused while loading skips postProcess as well.
                try {
                    interpreter.loadMayaStream(stream, "fuzz.ma");
                    interpreter.postProcess("assets/bin/level/fuzz");
                } catch (const std::exception&) {
                }
            }
        }
        // Reached after refused input too, since both forms catch their exceptions before this
        // point.
        world.shutdown();
    }
    return 0;
}
