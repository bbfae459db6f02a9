/*
 * Keeps one process-wide list of modules, filled by opening library files or by recording a name,
 * and answers questions against it. The bulk load lists the registered directories, filters the
 * files and passes each path to the single load, which appends the record that later queries find
 * by exact name. Directories must therefore be registered before the bulk load runs. Names that
 * are neither recorded nor library files go to a second list, which registering another directory
 * empties.
 */
#include "quarn/io/moduleregistry.h"

#include <exception>
#include <set>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/system/library.h"
#include "quarn/core/system/platform.h"
#include "quarn/io/directory.h"
#include "quarn/io/fileattributes.h"
#include "quarn/io/filefilter.h"
#include "quarn/io/filepath.h"

namespace quarn::io {

namespace {

// Kept outside the registry so that isAlive() can be asked without creating it, and still after it
// is destroyed. It is also false before the first instance() call.
bool g_alive = false;

struct TypePrefix
{
    const char* prefix;
    const char* module;
};

const TypePrefix TYPE_PREFIXES[] = {
    {"quarn::bullet", "bullet"}, {"quarn::d3dx", "d3dx"},   {"quarn::directx", "directx"},
    {"quarn::glfw", "glfw"},     {"quarn::maya", "maya"},   {"quarn::openal", "openal"},
    {"quarn::sdl", "sdl"},       {"quarn::sfml", "sfml"},   {"quarn::tinyxml", "tinyxml"},
};

// Only names of existing library files are opened; any other name is a module
// that this statically linked program either has or lacks.
bool isLibraryFile(const std::string& path)
{
    // The length test comes first so that size() - 3 cannot wrap around on a short name; it also
    // turns away a bare ".so". The file system is asked only when the suffix fits.
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".so") == 0 && exists(path) && !isDirectory(path);
}

} // namespace

const ModuleRegistry& ModuleRegistry::instance() { return instanceMutable(); }

ModuleRegistry& ModuleRegistry::instanceMutable()
{
    static ModuleRegistry registry;
    g_alive = true;
    return registry;
}

bool ModuleRegistry::isAlive() { return g_alive; }

ModuleRegistry::~ModuleRegistry()
{
    for (auto hook = m_exitHooks.rbegin(); hook != m_exitHooks.rend(); ++hook)
        (*hook)();
    m_modules.clear();
    m_missingModules.clear();
    // Cleared last, so an exit hook that asks isAlive() still gets true.
    g_alive = false;
}

void ModuleRegistry::addExitHook(std::function<void()> hook) { m_exitHooks.push_back(std::move(hook)); }

void ModuleRegistry::addRecord(std::vector<std::unique_ptr<Module>>& list, const std::string& name,
                               const quarn::core::RefPtr<quarn::core::RefCounted>& object)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    // Every record has its own allocation, so a pointer handed out by loadModule() stays valid
    // when the vector grows.
    list.push_back(std::make_unique<Module>(Module{name, object}));
}

ModuleRegistry::Module* ModuleRegistry::loadModule(const std::string& name)
{
    // A recorded name is answered from the list, so a repeated load opens nothing and adds no
    // second record. The match is exact: two spellings of one path are two modules.
    for (const auto& module : m_modules) {
        if (module->name == name)
            return module.get();
    }
    // A library file is loaded; its static initializers register what it brings.
    if (isLibraryFile(name)) {
        quarn::core::RefPtr<quarn::core::RefCounted> library(quarn::system::Platform::instance().loadLibrary(name));
        // Recorded only after loadLibrary() returns. If that throws, no record is left, and
        // records added by the library's static initializers come earlier, so back() below is this
        // one.
        addRecord(m_modules, name, library);
        QUARN_LOG(LOG_INFO) << "Module '" << name << "' loaded" << std::endl;
        return m_modules.back().get();
    }
    QUARN_LOG(LOG_INFO) << "Module '" << name << "' was not loaded because of statically linked build" << std::endl;
    addRecord(m_missingModules, name, nullptr);
    return nullptr;
}

quarn::core::RefCounted* ModuleRegistry::loadReflectorLibrary(const std::string& name)
{
    auto found = m_reflectorLibraries.find(name);
    if (found != m_reflectorLibraries.end())
        return found->second.get();
    QUARN_LOG(LOG_INFO) << "Library '" << name << "' was not loaded because of statically linked build" << std::endl;
    return nullptr;
}

void ModuleRegistry::loadModules()
{
    std::vector<FileInfo> entries;
    for (const std::string& directory : m_moduleDirectories)
        Directory(FilePath::normalize(directory)).listEntries(entries);
    FileFilter filter;
    filter.addPattern("*mod_*.so");
    filter.apply(entries);

    // The set drops duplicates, as when a directory is registered twice, and makes the load order
    // the sorted order of the paths.
    std::set<std::string> paths;
    for (const FileInfo& entry : entries)
        paths.insert(entry.path);

    // Failures are gathered and thrown together at the end, so one bad library does not keep the
    // rest from loading. A null result counts as a failure too.
    std::set<std::string> failures;
    for (const std::string& path : paths) {
        try {
            if (!loadModule(path))
                failures.insert(path);
        } catch (const std::exception& error) {
            failures.insert(path + " (" + error.what() + ")");
        }
    }
    if (failures.empty())
        return;
    std::string list;
    for (const std::string& failure : failures)
        list += (list.empty() ? "" : ", ") + failure;
    QUARN_THROW(quarn::core::Exception, "Failed to load libraries: " + list);
}

void ModuleRegistry::registerModuleDirectory(const std::string& directory)
{
    m_moduleDirectories.push_back(directory);
    std::lock_guard<std::mutex> lock(m_listLock);
    m_missingModules.clear();
}

void ModuleRegistry::unregisterModuleDirectory(const std::string& directory)
{
    // Removes every entry equal to the given text. Modules already loaded from there stay loaded.
    std::erase(m_moduleDirectories, directory);
}

void ModuleRegistry::registerExecutablePath()
{
    if (m_executablePathRegistered)
        return;
    std::string path = quarn::system::Platform::instance().getExecutablePath();
    if (path.empty())
        QUARN_THROW(quarn::core::Exception, "Couldn't get path to executable!");
    std::string directory = FilePath::getParent(FilePath::normalize(path));
    FilePath::collapseParents(directory);
    registerModuleDirectory(FilePath::toNative(directory));
    // Set only after success, so a call that threw can be repeated. It stays set when the
    // directory is unregistered, so a further call does not add it back.
    m_executablePathRegistered = true;
}

bool ModuleRegistry::isModuleLoaded(const std::string& name) const
{
    for (const auto& module : m_modules) {
        if (module->name == name)
            return true;
    }
    return false;
}

bool ModuleRegistry::hasModuleForType(const std::string& typeName) const
{
    for (const TypePrefix& entry : TYPE_PREFIXES) {
        // The first matching prefix decides: "quarn::sdl::Window" begins with "quarn::sdl", so the
        // answer is whether "sdl" is recorded. A name shorter than the prefix compares unequal.
        if (typeName.compare(0, std::char_traits<char>::length(entry.prefix), entry.prefix) == 0)
            return isModuleLoaded(entry.module);
    }
    return false;
}

void ModuleRegistry::registerCgModule()
{
    // The check keeps a second call from adding a duplicate. The null object is enough, since
    // isModuleLoaded() looks at names only.
    if (!isModuleLoaded("cg"))
        addRecord(m_modules, "cg", nullptr);
}

} // namespace quarn::io
