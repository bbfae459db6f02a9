#pragma once

#include <string>

namespace quarn::reflect {
class Type;
}

namespace quarn::lua {

// Whether a script may name the path: its real path (links and ".."
// followed) must lie below the asset root or the user data folder. A
// relative asset name is judged by the file the asset manager would serve
// for it, which may also lie below the folder the game mounted for it; names
// served from archives or memory have no file and pass.
bool isAllowedScriptPath(const std::string& path);
// Throws LuaScriptError naming the path when a script may not name it.
void checkScriptPath(const std::string& path);

// The access rules that reflected classes declare for scripts. Members are
// the methods and properties of the reflection system, compared by identity,
// so a hidden member stays hidden however a script reaches it.
enum ScriptAccessFlags : unsigned
{
    SCRIPT_ACCESS_HIDDEN = 1,
    SCRIPT_ACCESS_PATHS = 2,
    SCRIPT_ACCESS_READ_ONLY = 4
};
// Both rules for a type, constructor, method or property in one look-up.
unsigned scriptAccess(const void* member);
bool isHiddenFromScripts(const quarn::reflect::Type* type);
bool isHiddenMemberFromScripts(const void* member);
bool takesScriptPaths(const void* member);

} // namespace quarn::lua
