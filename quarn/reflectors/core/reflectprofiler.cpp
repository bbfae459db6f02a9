/*
 * Registers the profiler with its frame calls and its file output. No constructor is registered,
 * so instance() is the way in; outputStatisticsToFile is registered like the others but listed as
 * hidden from scripts.
 */
#include "quarn/core/stats/profiler.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/core/corereflectors.h"

namespace quarn::corereflectors {

quarn::reflect::Type* reflectProfiler()
{
    using quarn::core::Profiler;
    return quarn::reflect::Reflector<Profiler>("quarn::core::Profiler")
        .method("instance", &Profiler::instance)
        .method("beginFrame", &Profiler::beginFrame)
        .method("endFrame", &Profiler::endFrame)
        .method("outputStatisticsToFile", &Profiler::outputStatisticsToFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden({"outputStatisticsToFile"}))
        .type();
}

} // namespace quarn::corereflectors
