#pragma once

namespace quarn::scene::uniforms {

// Adds a maker for every effect semantic the scene uniforms serve
// ("WORLD", "WORLDINVERSE", ..., "VIEWPROJECTIONINVERSETRANSPOSE") to the
// graphics layer's semantic table. "WORLDVIEW", "WORLDVIEWPROJECTION",
// "PROJECTION" and "VIEW" are the display's own matrix uniforms.
void registerSceneSemantics();

} // namespace quarn::scene::uniforms
