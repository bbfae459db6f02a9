#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::io {

// Answers whether a module is available, finds module libraries ("*mod_*.so")
// in the registered directories and loads them, and maps type names to the
// module that provides them.
class ModuleRegistry
{
public:
    struct Module
    {
        std::string name;
        quarn::core::RefPtr<quarn::core::RefCounted> object;
    };

    static const ModuleRegistry& instance();
    static ModuleRegistry& instanceMutable();
    // False once the registry has been torn down at exit.
    static bool isAlive();

    ~ModuleRegistry();
    ModuleRegistry(const ModuleRegistry&) = delete;
    ModuleRegistry& operator=(const ModuleRegistry&) = delete;

    Module* loadModule(const std::string& name);
    quarn::core::RefCounted* loadReflectorLibrary(const std::string& name);
    void loadModules();
    void registerModuleDirectory(const std::string& directory);
    void unregisterModuleDirectory(const std::string& directory);
    void registerExecutablePath();

    bool isModuleLoaded(const std::string& name) const;
    bool hasModuleForType(const std::string& typeName) const;
    void registerCgModule();

    // Hooks run at exit, newest first, before the module records are released.
    void addExitHook(std::function<void()> hook);

    const std::vector<std::string>& getModuleDirectories() const { return m_moduleDirectories; }
    std::size_t getMissingModuleCount() const { return m_missingModules.size(); }

private:
    ModuleRegistry() = default;

    void addRecord(std::vector<std::unique_ptr<Module>>& list, const std::string& name,
                   const quarn::core::RefPtr<quarn::core::RefCounted>& object);

    std::vector<std::string> m_moduleDirectories;
    std::vector<std::unique_ptr<Module>> m_modules;
    std::vector<std::unique_ptr<Module>> m_missingModules;
    std::map<std::string, quarn::core::RefPtr<quarn::core::RefCounted>> m_reflectorLibraries;
    std::vector<std::function<void()>> m_exitHooks;
    std::mutex m_listLock;
    bool m_executablePathRegistered = false;
};

} // namespace quarn::io
