#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them; OpenGL tests run against Mesa under Xvfb, sound goes to OpenAL Soft's
# null output. The modules are shared libraries here, so that the test
# programs do not each carry the whole engine.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
JOBS=$(nproc)
cmake -S . -B build/test -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" -DCMAKE_C_FLAGS_DEBUG="-O1" \
  -DQUARN_SANITIZE=ON -DQUARN_BUILD_TESTS=ON -DQUARN_SHARED_MODULES=ON -DQUARN_UNITY_BUILD=ON >/dev/null
cmake --build build/test -j "$JOBS"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
# llvmpipe renders on the calling thread and Mesa keeps no shader-cache
# thread: LeakSanitizer's exit scan can crash while worker threads tear down,
# and the tests draw only small frames.
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true

rm -rf build/test/gtest
CTEST=(ctest --test-dir build/test --output-on-failure -j "$JOBS" "$@")
status=0
if [ -n "${DISPLAY:-}" ]; then
  "${CTEST[@]}" || status=$?
else
  # -noreset: the server must not restart whenever its last client leaves, or
  # a test connecting in that moment is refused while others run in parallel.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${CTEST[@]}" || status=$?
fi
# Worker threads meet type registration and asset look-ups: those modules'
# tests run once more under ThreadSanitizer, in a small tree of their own.
JOBS="$JOBS" bash scripts/tsan-tests.sh || status=$?
# CTest counts test processes; the cases inside them are counted here, last,
# so that the count closes the output.
python3 scripts/gtest-summary.py build/test/gtest
exit $status
