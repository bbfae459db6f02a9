/*
 * Fills the node store from a Maya ASCII stream and prunes it on request. The stream is parsed
 * into a command list, the commands are run, and then the edits recorded on reference nodes are
 * replayed as setAttr and connectAttr commands. The reference cache is reachable through the
 * context during the last two steps only. The two pruning methods are separate calls, meant for a
 * filled store.
 */
#include <memory>

#include "quarn/modules/maya/attributes/genericattributes.h"
#include "quarn/modules/maya/attributes/referenceeditsattribute.h"
#include "quarn/modules/maya/commands/attributename.h"
#include "quarn/modules/maya/mayaasciiparser.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/referencecache.h"

namespace quarn::maya {

namespace {

// Clears the cache pointer on every way out; the cache goes with it.
class ScopedReferenceCache
{
public:
    explicit ScopedReferenceCache(MayaImportContext& context) : m_context(context)
    {
        m_context.referenceCache = &m_cache;
    }
    // Sets null and does not restore an earlier pointer, so no two of these may be alive for one
    // context.
    ~ScopedReferenceCache() { m_context.referenceCache = nullptr; }
    // The context points into this very object; a copy would clear the pointer on its way out
    // while the original is still in use.
    ScopedReferenceCache(const ScopedReferenceCache&) = delete;
    ScopedReferenceCache& operator=(const ScopedReferenceCache&) = delete;

private:
    MayaImportContext& m_context;
    ReferenceCache m_cache;
};

// Runs one command from its argument text. A command passed in may already hold leading arguments,
// and name is then not used. The text only has to last for this call.
void interpretCommand(const char* name, const std::string& argumentText, MayaImportContext& context,
                      MayaNode* current, std::unique_ptr<MELCommand> command = nullptr)
{
    if (!command)
        command = createMELCommand(name);
    parseArguments(std::string_view(argumentText), *command);
    command->interpret(context, current, nullptr);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

void ReferenceEditsAttribute::Edit::Op::apply(MayaNode& reference, MayaImportContext& context) const
{
    const std::vector<std::string>& s = arguments;
    // An edit with too few arguments or an unhandled type does nothing. In this branch the
    // arguments are node, attribute and value text.
    if (type == 2 && s.size() >= 3) {
        MayaNode* node = context.findNode(MayaNode::TYPE_OTHER, s[0]);
        if (!node)
            return;
        // Long names shortened; an element range stays as written.
        const std::size_t bracket = s[1].find('[');
        // "abc[2:5]" splits into "abc" and "[2:5]"; without a bracket the whole text is the base
        // and the range is empty.
        const std::string base = s[1].substr(0, bracket);
        const std::string range = bracket == std::string::npos ? std::string() : s[1].substr(bracket);
        std::unique_ptr<MELCommand> command = createMELCommand("setAttr");
        // Added before the value text is parsed, so that the attribute comes first. The leading
        // dot leaves out the node, which is passed as the current one instead.
        command->arguments.emplace_back("." + attributeName(base) + range);
        interpretCommand("setAttr", s[2], context, node, std::move(command));
    } else if (type == 3 && s.size() >= 3) {
        interpretCommand("connectAttr", quoted(s[0]) + " " + quoted(s[1]) + " " + s[2], context, nullptr);
    } else if (type == 5 && s.size() == 4) {
        auto* placeholders = static_cast<GenericMultiAttribute*>(reference.getAttribute("phl", ATTRIBUTE_GENERICMULTI));
        unsigned int first = 0;
        unsigned int last = 0;
        if (!extractMultiAttributeBoundsFromName(s[2], first, last))
            throw quarn::core::Exception("Invalid bounds in '" + s[2] + "'!", QUARN_FILE, __LINE__,
                                         "quarn::maya::ReferenceEditsAttribute::Edit::Op::apply");
        // With bounds that start at 3 the entry is connections[3], so at least four must exist. A
        // placeholder that is absent or unconnected skips the edit, whereas unreadable bounds have
        // thrown above.
        if (!placeholders || first >= placeholders->connections.size())
            return;
        const AttributeConnection& entry = placeholders->connections[first];
        if (entry.node.empty() || entry.attribute.empty())
            return;
        interpretCommand("connectAttr", quoted(s[1]) + " " + quoted(entry.node + "." + entry.attribute), context,
                         nullptr);
    }
}

bool MayaImportContext::interpretStream(std::istream& stream)
{
    if (!isMayaASCII(stream))
        return false;
    MELCommandList commands;
    // Parsing gets no context, so an exception here leaves the node store as it was.
    parseMayaASCII(commands, stream);
    ScopedReferenceCache cache(*this);
    runMELCommands(commands, *this, nullptr);
    // The edits find nodes by name, so they have to wait until the scene's commands have created
    // them.
    applyReferences();
    return true;
}

void MayaImportContext::applyReferences()
{
    // Edits may add nodes; the references are those present now.
    std::vector<MayaNode*> references;
    for (MayaNode* node : nodes)
        if (node->type == MayaNode::TYPE_REFERENCE)
            references.push_back(node);
    for (MayaNode* reference : references) {
        // A reference without this attribute throws; edits of the references before it stay
        // applied.
        auto* edits = static_cast<ReferenceEditsAttribute*>(reference->getAttribute("ed", ATTRIBUTE_REFERENCEEDITS));
        if (!edits)
            throw MissingAttributeException("ed", QUARN_FILE, __LINE__,
                                            "quarn::maya::MayaImportContext::applyReferences");
        for (const ReferenceEditsAttribute::Edit& group : edits->edits)
            for (const ReferenceEditsAttribute::Edit::Op& op : group.ops)
                op.apply(*reference, *this);
    }
}

void MayaImportContext::removeHiddenNodes()
{
    // Collected first because isVisible may consult other nodes through the context, and because
    // removeNode erases from the list this loop walks.
    std::vector<MayaNode*> hidden;
    for (MayaNode* node : nodes)
        if (!node->isVisible(*this))
            hidden.push_back(node);
    for (MayaNode* node : hidden) {
        // Taken out before deletion; otherwise both lists would keep a dangling pointer and the
        // context would delete the node again.
        removeNode(node);
        delete node;
    }
}

void MayaImportContext::removeDefaultCameras()
{
    // For "persp" this removes the transform "persp" and the camera "perspShape", each looked up
    // by itself, so one may be missing. Other nodes parented to the transform stay in the store.
    for (const char* name : {"persp", "top", "front", "side"}) {
        if (MayaNode* transform = findNode(MayaNode::TYPE_TRANSFORM, name)) {
            removeNode(transform);
            delete transform;
        }
        if (MayaNode* camera = findNode(MayaNode::TYPE_CAMERA, std::string(name) + "Shape")) {
            removeNode(camera);
            delete camera;
        }
    }
}

} // namespace quarn::maya
