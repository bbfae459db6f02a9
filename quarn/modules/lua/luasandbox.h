#pragma once

#include <cstddef>
#include <string>

namespace quarn::reflect {
class Type;
class Value;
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
    SCRIPT_ACCESS_READ_ONLY = 4,
    SCRIPT_ACCESS_CONTENT = 8
};
// Both rules for a type, constructor, method or property in one look-up.
unsigned scriptAccess(const void* member);
bool isHiddenFromScripts(const quarn::reflect::Type* type);
bool isHiddenMemberFromScripts(const void* member);
bool takesScriptPaths(const void* member);
// The member takes text whose content names files (effect or scene text):
// what it makes or changes keeps the caller's file rule for its later loads.
bool takesScriptContent(const void* member);

// The one check of every way a script hands the engine a file name: the
// arguments of a constructor, method or static function that takes paths,
// a value written to such a property or added to such a container. Text in
// any form that converts to narrow text is checked as the text the engine
// gets; other values name no file.
void checkScriptPathArgument(const quarn::reflect::Value& argument);
// Checks every argument when the member (constructor, method, property or
// container annotation) takes paths.
void checkScriptPathArguments(const void* member, const quarn::reflect::Value* arguments, std::size_t count);

} // namespace quarn::lua
