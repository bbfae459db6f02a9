#pragma once

#include <optional>
#include <string>

namespace quarn::cg {

// The OpenGL enumerants effect states may name ("Back", "LEqual",
// "CLAMP_TO_EDGE"; case and underscores do not matter), and which states
// take them. Values of states not listed here are kept but not checked.
std::optional<int> effectStateValue(const std::string& state, const std::string& value);

// Whether the state's values are checked against the table.
bool isCheckedEffectState(const std::string& state);

// "VertexProgram" and "FragmentProgram" with their other spellings, or "".
std::string programStateName(const std::string& state);

} // namespace quarn::cg
