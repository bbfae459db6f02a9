// Costs of the core's everyday operations: counting pointers, weak pointers,
// identifiers, a log statement delivered to one sink, and making an exception
// (which captures a stack trace).
#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/identifier.h"
#include "quarn/core/logger.h"
#include "quarn/core/refptr.h"
#include "quarn/core/weakptr.h"

namespace {

// Times the smallest operations of the core, one per benchmark, on an empty node that can be held
// by both counting and weak pointers. Objects an operation needs but should not be charged for are
// made before the loop. The logging and exception benchmarks change settings shared by the whole
// process, so they set them back before the next benchmark runs.
struct Node : quarn::core::WeakRefCounted
{
};

void refPtrCopy(benchmark::State& state)
{
    quarn::core::RefPtr<Node> node(new Node);
    for (auto _ : state) {
        // The outer pointer keeps its reference, so the count goes from 1 to 2 and back and the
        // node is never deleted inside the loop.
        quarn::core::RefPtr<Node> copy(node);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(refPtrCopy);

void weakPtrAttachDetach(benchmark::State& state)
{
    quarn::core::RefPtr<Node> node(new Node);
    for (auto _ : state) {
        quarn::core::WeakPtr<Node> weak(node.get());
        benchmark::DoNotOptimize(weak.get());
    }
}
BENCHMARK(weakPtrAttachDetach);

void releaseWithWeakPointers(benchmark::State& state)
{
    for (auto _ : state) {
        quarn::core::RefPtr<Node> node(new Node);
        quarn::core::WeakPtr<Node> a(node.get()), b(node.get()), c(node.get());
        // This drops the only counting reference while three weak pointers are still attached, so
        // the pass covers allocation, attaching and deletion together.
        node = nullptr;
        benchmark::DoNotOptimize(a.get());
    }
}
BENCHMARK(releaseWithWeakPointers);

void identifierEncode(benchmark::State& state)
{
    const char* names[] = {"mesh", "Position", "texcoord0", "abcdefghijkl"};
    int i = 0;
    // The mask works because there are four names, a power of two: i = 5 gives index 1,
    // "Position". The names differ in length, so the result is an average.
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::core::Identifier::encodeName(names[i++ & 3]));
}
BENCHMARK(identifierEncode);

void identifierDecode(benchmark::State& state)
{
    auto code = quarn::core::Identifier("texcoord0").code();
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::core::Identifier::decodeCode(code));
}
BENCHMARK(identifierDecode);

// Reports every character as written without storing any. Returning a smaller count, or
// end-of-file from overflow, would put the stream into a failed state, and later output would be
// skipped.
class NullSink : public std::streambuf
{
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return c; }
};

void logStatementToOneSink(benchmark::State& state)
{
    auto& logger = quarn::core::Logger::instance();
    int verbosity = logger.setVerbosity(quarn::core::Logger::LOG_QUIET);
    NullSink sink;
    logger.addSink(quarn::core::Logger::LOG_INFO, &sink);
    for (auto _ : state)
        QUARN_LOG(LOG_INFO) << "frame " << 42 << " took " << 1.5 << " ms" << std::endl;
    // The sink is a local object, so it must leave the shared logger before the function ends. The
    // earlier verbosity is then restored for the benchmarks that follow.
    logger.removeSink(&sink, quarn::core::Logger::LOG_INFO);
    logger.setVerbosity(verbosity);
}
BENCHMARK(logStatementToOneSink);

void logStatementWithoutSinks(benchmark::State& state)
{
    for (auto _ : state)
        QUARN_LOG(LOG_TRACE) << "frame " << 42 << " took " << 1.5 << " ms" << std::endl;
}
BENCHMARK(logStatementWithoutSinks);

void makeException(benchmark::State& state)
{
    // Argument 0 makes the exception without a stack trace and 1 with one, so the difference
    // between the two is the cost of the capture.
    quarn::core::debug::StackTrace::enabled = state.range(0) != 0;
    for (auto _ : state) {
        quarn::core::Exception e("failure", "bench/corespine", 1, "makeException");
        benchmark::DoNotOptimize(e.what());
    }
    quarn::core::debug::StackTrace::enabled = true;
}
BENCHMARK(makeException)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
