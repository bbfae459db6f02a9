#pragma once

// Registrations of the Lua binding's classes.
namespace quarn::luareflectors {

void reflectLuaScript();
void reflectLuaScriptMessageHandler();
// The wrappers of Lua tables and functions; reflection reads the fields of tables.
void reflectLuaTableWrapper();

// All of the above, in order.
void reflectLua();

} // namespace quarn::luareflectors
