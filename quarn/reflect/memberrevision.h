#pragma once

namespace quarn::reflect {

// A count that moves whenever what a look-up of a member by name may answer
// changes: a type gains a method, property, base or annotation, loses a
// base, or goes away, or a type or member is renamed. Caches of such
// look-ups compare it before they answer.
unsigned memberRevision();
void noteMemberChange();

// A count that moves whenever a type is renamed, by the registry or behind
// its back: the registry's index of types by name stays good while it stands.
unsigned typeNameRevision();
void noteTypeRenamed();

} // namespace quarn::reflect
