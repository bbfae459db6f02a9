/*
 * Decides which reflected members and which file paths Lua scripts may use. Access rules found in
 * annotations are gathered into a table of flags keyed by object address, which scriptAccess and
 * the predicates on top of it read. For paths, checkScriptPathArguments asks that table whether
 * the member takes them, reads each argument as text and hands it to checkScriptPath, which throws
 * when isAllowedScriptPath refuses. The latter first works out which file a name leads to and then
 * judges that file.
 */
#include "quarn/modules/lua/luasandbox.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/assetname.h"
#include "quarn/assets/providers/defaultfileassetprovider.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/core/exception.h"
#include "quarn/modules/lua/luautility.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/findcaster.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuecaster.h"

namespace quarn::lua {

using quarn::reflect::ScriptAccessAnnotation;
using quarn::reflect::Type;

namespace {

// Asks about a link itself and not its target, so a link that points nowhere still counts as
// existing.
bool fileExists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error)) && !error;
}

// The rules of every registered type, gathered once per thread and again
// when the registry changes, so that checking a call costs one lookup.
struct AccessTable
{
    bool built = false;
    // The registry's generation and type count at the last build; a difference in either makes
    // accessTable build again.
    unsigned generation = 0;
    std::size_t typeCount = 0;
    // The SCRIPT_ACCESS_ flags of every type, constructor and member with a rule.
    std::unordered_map<const void*, unsigned> access;
    // The same flags in an open-addressed table at most a quarter full, read on
    // every call and property access: a multiply and a shift find the slot.
    struct Slot
    {
        const void* key = nullptr;
        unsigned flags = 0;
    };
    // The size is a power of two, so a mask wraps the index. A null key marks a free slot.
    std::vector<Slot> slots;
    // 64 less the number of index bits: 61 leaves three bits, which fits eight slots, the smallest
    // table flatten makes.
    unsigned shift = 61;

    // Keeps the top bits of the product, where the multiplication has mixed in the lower bits of
    // the address. With a shift of 61 the result lies between 0 and 7, so shift and slot count
    // must change together.
    std::size_t slotOf(const void* key) const
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ULL) >> shift);
    }

    // Picks the smallest power of two, from 8 up, that is at least four times the number of
    // entries. Five entries need 20 slots, so bits goes from 3 to 5, giving 32 slots and a shift
    // of 59; no entries at all still give 8 free slots.
    void flatten()
    {
        unsigned bits = 3;
        while ((std::size_t{1} << bits) < 4 * access.size())
            ++bits;
        slots.assign(std::size_t{1} << bits, Slot{});
        shift = 64 - bits;
        const std::size_t mask = slots.size() - 1;
        for (const auto& [key, flags] : access) {
            std::size_t slot = slotOf(key);
            // When two keys fall on one slot, the later one takes the next free slot, going from
            // the last back to the first.
            while (slots[slot].key)
                slot = (slot + 1) & mask;
            slots[slot] = Slot{key, flags};
        }
    }

    // Needs flatten to have run, since with no slots the mask would wrap round to a huge number.
    // The loop ends because flatten leaves free slots.
    unsigned find(const void* key) const
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
            if (slots[slot].key == key)
                return slots[slot].flags;
            // flatten would have filed the key here at the latest, so a free slot means that it
            // has no rule.
            if (!slots[slot].key)
                return 0;
        }
    }
};

unsigned flagOf(const ScriptAccessAnnotation& rule)
{
    switch (rule.rule()) {
    case ScriptAccessAnnotation::RULE_HIDDEN:
        return SCRIPT_ACCESS_HIDDEN;
    case ScriptAccessAnnotation::RULE_READ_ONLY:
        return SCRIPT_ACCESS_READ_ONLY;
    case ScriptAccessAnnotation::RULE_CONTENT:
        return SCRIPT_ACCESS_CONTENT;
    // Every rule not named above becomes the path flag, so a new kind of rule needs a case of its
    // own.
    default:
        return SCRIPT_ACCESS_PATHS;
    }
}

// The flag is or-ed in, here and in the functions below, so several rules on one member add up:
// hidden (1) and read-only (4) give 5.
void addConstructors(AccessTable& table, unsigned flag, const Type* type)
{
    for (const quarn::reflect::Constructor* constructor : type->constructors())
        table.access[constructor] |= flag;
}

void addProperty(AccessTable& table, unsigned flag, const quarn::reflect::Property* property)
{
    table.access[property] |= flag;
    // Elements added to a container of file names are file names too.
    if (flag == SCRIPT_ACCESS_PATHS)
        if (const quarn::reflect::ContainerAnnotation* container = property->getContainerAnnotation())
            table.access[container] |= flag;
}

void addAllMembers(AccessTable& table, unsigned flag, const Type* type)
{
    for (const auto& [name, method] : type->methods())
        table.access[method.get()] |= flag;
    for (const auto& [name, property] : type->properties())
        addProperty(table, flag, property.get());
}

// A rule without a member list covers the type's constructors, methods and properties, as far as
// its kind allows; a list narrows it to the names given.
void addTypeRule(AccessTable& table, const Type* type, const ScriptAccessAnnotation& rule)
{
    const unsigned flag = flagOf(rule);
    if (rule.members().empty()) {
        // Of the rules for a whole type, only hiding marks the type itself, which is the entry
        // isHiddenFromScripts reads.
        if (flag == SCRIPT_ACCESS_HIDDEN)
            table.access[type] |= flag;
        // Read-only passes the constructors by here, though a list that names them applies any
        // rule to them.
        if (flag != SCRIPT_ACCESS_READ_ONLY)
            addConstructors(table, flag, type);
        addAllMembers(table, flag, type);
        return;
    }
    // Each name is tried as the constructors, a method and a property, so a name shared by a
    // method and a property marks both. A name that matches nothing has no effect.
    for (const std::string& name : rule.members()) {
        if (name == ScriptAccessAnnotation::CONSTRUCTORS)
            addConstructors(table, flag, type);
        if (const quarn::reflect::Method* method = type->findOwnMethod(name))
            table.access[method] |= flag;
        if (const quarn::reflect::Property* property = type->findOwnProperty(name))
            addProperty(table, flag, property);
    }
}

// A set may hold several access rules, and each is visited; annotations of other kinds are
// skipped.
template <class Visit>
void forEachRule(const quarn::reflect::AnnotationSet& annotations, Visit visit)
{
    for (int i = 0; i < annotations.numberOfAnnotations(); ++i)
        if (const auto* rule = dynamic_cast<const ScriptAccessAnnotation*>(annotations.annotationAt(i)))
            visit(*rule);
}

void build(AccessTable& table, const quarn::reflect::TypeRegistry& registry)
{
    // Keys are bare addresses, so flags left from the last build could land on a new member that
    // reuses the memory of an old one.
    table.access.clear();
    for (const auto& [identity, type] : registry.types()) {
        // Clang before 16 cannot capture a structured binding by reference.
        forEachRule(type->annotationSet(),
                    [&, type = type](const ScriptAccessAnnotation& rule) { addTypeRule(table, type, rule); });
        // Properties can also carry rules of their own. The flag goes to the property itself, and
        // the rule's member list is not read.
        for (const auto& [name, property] : type->properties()) {
            const quarn::reflect::Property* member = property.get();
            forEachRule(property->annotationSet(),
                        [&](const ScriptAccessAnnotation& rule) { addProperty(table, flagOf(rule), member); });
        }
    }
    // Comes after all rules are in, because the number of slots follows from the number of
    // entries.
    table.flatten();
    table.generation = registry.generation();
    table.typeCount = registry.types().size();
    table.built = true;
}

// With a table per thread, look-ups need no lock on it, at the price of one build in each thread.
// The table may be rebuilt at the next call, so results should be read at once and not kept as
// references into it.
const AccessTable& accessTable()
{
    thread_local AccessTable table;
    const quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    if (!table.built || table.generation != registry.generation() || table.typeCount != registry.types().size())
        build(table, registry);
    return table;
}

// The folder a provider serves files from, when it is one the game mounted.
std::string providerFolder(const quarn::assets::AssetProvider* provider)
{
    if (const auto* directory = dynamic_cast<const quarn::assets::DirectoryProvider*>(provider))
        return directory->getDirectoryPath();
    if (const auto* tree = dynamic_cast<const quarn::assets::providers::FileSystemProvider*>(provider))
        return tree->getRoot();
    return {};
}

// The file on disk a relative asset name stands for, or empty when the asset
// has none (archives, memory) or does not exist; with the folder the game
// mounted for it, whose files scripts may read as well.
std::filesystem::path servedFile(const std::string& name, bool& served, std::string& folder)
{
    // There are three outcomes for the caller: served with a file to judge, served with an empty
    // path when the asset's provider is not a file provider, and not served, which leaves the name
    // to the working directory.
    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    quarn::assets::AssetRefPtr asset = manager.getProviderComposite().findAsset(name, false);
    if (asset) {
        served = true;
        if (dynamic_cast<quarn::assets::providers::DefaultFileAssetProvider*>(asset->getProvider())) {
            folder = providerFolder(asset->getProvider());
            return asset->getDescription().getPath();
        }
        return {};
    }
    // Tried only for names that no provider found.
    const std::filesystem::path belowRoot = std::filesystem::path(manager.getRootDirectory()) / name;
    if (fileExists(belowRoot)) {
        served = true;
        return belowRoot;
    }
    served = false;
    return {};
}

} // namespace

bool isAllowedScriptPath(const std::string& path)
{
    // C file functions stop at the first null byte, so "a.lua", a null byte and ".png" would be
    // judged as one name and opened as "a.lua".
    if (path.find('\0') != std::string::npos)
        return false;
    if (!quarn::assets::isServableName(path))
        return isAllowedScriptFile(path);
    bool served = false;
    std::string folder;
    const std::filesystem::path file = servedFile(path, served, folder);
    // The folder is tested first because not every file provider yields one, and nothing can be
    // judged against an empty folder.
    if (served)
        return file.empty() || isAllowedScriptFile(file.string()) ||
               (!folder.empty() && isFileBelow(file.string(), folder));
    // Read straight from the disk, the name is taken from the working directory.
    return !fileExists(path) || isAllowedScriptFile(path);
}

void checkScriptPath(const std::string& path)
{
    // The message quotes the path up to its first null byte; without one, find gives npos and
    // substr keeps the whole text.
    if (!isAllowedScriptPath(path))
        throw LuaScriptError("Path '" + path.substr(0, path.find('\0')) +
                             "' lies outside the asset and user data folders!");
}

void checkScriptPathArgument(const quarn::reflect::Value& argument)
{
    using quarn::reflect::TypeInfoPtr;
    using quarn::reflect::typeOf;
    if (argument.empty() || argument.isNullPointer())
        return;
    // A plain string is read in place, without a search for a caster.
    if (argument.type() == typeOf<std::string>()) {
        checkScriptPath(argument.getReference<const std::string>());
        return;
    }
    // Read as a call's text parameter reads it; what no call can read as
    // text names no file.
    for (const TypeInfoPtr& text : {TypeInfoPtr::of<const std::string&>(), TypeInfoPtr::of<std::string>()}) {
        quarn::reflect::ValueCaster* caster = quarn::reflect::findCaster(text, argument.type(), argument.dynamicType());
        // A text form that no caster can produce is passed over and the next one tried; if neither
        // works, the argument is accepted unchecked.
        if (!caster || !caster->canCast(argument.type()->identity(), text))
            continue;
        std::string path;
        try {
            path = argument.conversion(text).getValue<std::string>();
        } catch (const quarn::core::Exception&) {
            continue;
        }
        // Stands outside the try block, so that a refusal reaches the caller and is not taken for
        // a failed conversion.
        checkScriptPath(path);
        return;
    }
}

void checkScriptPathArguments(const void* member, const quarn::reflect::Value* arguments, std::size_t count)
{
    if (!takesScriptPaths(member))
        return;
    // The first refused argument throws, so this has to run before the member is called or the
    // value stored.
    for (std::size_t i = 0; i < count; ++i)
        checkScriptPathArgument(arguments[i]);
}

// Compares bare addresses, so the pointer must be the one that was filed: converted to a base
// class at another offset, it would miss and give 0, which the predicates below read as no
// restriction.
unsigned scriptAccess(const void* member)
{
    // Answered before the table is touched, so a null member does not set off a build.
    if (!member)
        return 0;
    return accessTable().find(member);
}

bool isHiddenFromScripts(const Type* type)
{
    return (scriptAccess(type) & SCRIPT_ACCESS_HIDDEN) != 0;
}

bool isHiddenMemberFromScripts(const void* member)
{
    return (scriptAccess(member) & SCRIPT_ACCESS_HIDDEN) != 0;
}

bool takesScriptPaths(const void* member)
{
    return (scriptAccess(member) & SCRIPT_ACCESS_PATHS) != 0;
}

bool takesScriptContent(const void* member)
{
    return (scriptAccess(member) & SCRIPT_ACCESS_CONTENT) != 0;
}

} // namespace quarn::lua
