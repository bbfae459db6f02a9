#pragma once

struct lua_State;

namespace quarn::lua {

// Gives a fresh state the engine's Lua interface: the libraries scripts may
// use, the quarn namespace table, the replacements of print, pairs, loadfile,
// dofile, load and loadstring, the asset module loader, the three functions
// and the QUARN_* globals. Does nothing when the global quarn exists.
void exportLuaInterface(lua_State* state);

} // namespace quarn::lua
