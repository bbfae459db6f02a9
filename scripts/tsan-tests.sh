#!/usr/bin/env bash
# Builds the reflection and asset modules and their tests with ThreadSanitizer
# in a second small tree, build/tsan, and runs them: worker threads (texture
# decoding, level preloading) look types up and open assets while the main
# thread registers types and mounts folders. Called by ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build/tsan -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" -DCMAKE_C_FLAGS_DEBUG="-O1" \
  -DQUARN_THREAD_SANITIZE=ON -DQUARN_BUILD_TESTS=ON -DQUARN_BUILD_BENCH=OFF \
  -DQUARN_SHARED_MODULES=ON -DQUARN_MODULE_GROUPS=0 -DQUARN_UNITY_BUILD=ON >/dev/null
cmake --build build/tsan -j "$JOBS" --target quarn_reflect_tests quarn_assets_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
status=0
(cd build/tsan/tests && ./quarn_reflect_tests --gtest_brief=1) || status=$?
# The resource loader cases find the engine's loaders, which only the whole
# engine's start-up list registers; this tree does not build it.
(cd build/tsan/tests && ./quarn_assets_tests --gtest_brief=1 --gtest_filter=-ResourceLoaderTest.*) || status=$?
exit $status
