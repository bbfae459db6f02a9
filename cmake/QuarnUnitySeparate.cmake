# Sources that a unity build compiles on their own (see quarn_unity_sources):
# their file-local names or macros clash with a neighbour's in one batch.
set(QUARN_UNITY_SEPARATE
  apps/pebblewick/game/stagebaker.cpp
  apps/pebblewick/renderer/uniformmanager.cpp
  quarn/ai/fuzzy/term.cpp
  quarn/core/system/posix/x11messagebox.cpp
  quarn/framework/commonoptionhandler.cpp
  quarn/graphics/filters/mipmapgenerator.cpp
  quarn/graphics/vertexformat.cpp
  quarn/math/quaternion.cpp
  quarn/modules/bullet/bulletropejoint.cpp
  quarn/modules/bullet/bulletshapes.cpp
  quarn/modules/bullet/bulletspace.cpp
  quarn/objects/grid.cpp
  quarn/opengl/openglpixelbuffer.cpp
  tests/quarn/ai/fuzzy/fuzzy_test.cpp
  tests/quarn/assets/assetquery_test.cpp
  tests/quarn/graphics/pixelformat_test.cpp
  tests/quarn/input/messagebindings_test.cpp
  tests/quarn/modules/mesh/trianglestripper_test.cpp
  tests/quarn/modules/mesh/vertexcacheoptimizer_test.cpp
  tests/quarn/objects/light_test.cpp
  tests/quarn/objects/node_test.cpp
  tests/quarn/objects/nodebounds_test.cpp
  tests/quarn/physics/particlesystem/particlecrowdcontroller_test.cpp
)
