#pragma once

// Registrations of the input module, for the start-up list.
namespace quarn::inputreflectors {

void reflectInput();

} // namespace quarn::inputreflectors
