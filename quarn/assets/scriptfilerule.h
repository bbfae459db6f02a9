#pragma once

#include <string>

namespace quarn::assets {

// Scripts are data that players swap and share, and the file names they hand
// the engine reach the loaders through any number of engine calls. While a
// script's call runs on a thread, the scripting binding holds a Scope with
// its rule, and the asset manager applies the innermost rule of the thread to
// every file it would read outside its providers, so that no loader is
// missed. Names the providers and the root serve are the game's own data;
// members that take file names check those at the call.
class ScriptFileRule
{
public:
    // Throws when a script may not name the file.
    using Check = void (*)(const std::string& path);

    class Scope
    {
    public:
        explicit Scope(Check check);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Check m_previous;
    };

    // Applies the rule of the script call running on this thread, if any.
    static void apply(const std::string& path);
};

} // namespace quarn::assets
