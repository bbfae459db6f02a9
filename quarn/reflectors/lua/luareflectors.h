#pragma once

// Registrations of the Lua binding's classes.
namespace quarn::luareflectors {

void reflectLuaScript();
void reflectLuaScriptMessageHandler();
// Lets reflection read the fields of Lua tables passed to the engine.
void reflectLuaTableWrapper();

// All of the above, in order.
void reflectLua();

} // namespace quarn::luareflectors
