#pragma once

// The animate module's registrations ("animate" line of the start-up list).
namespace quarn::animatereflectors {

void reflectAnimate();

} // namespace quarn::animatereflectors
