/*
 * Regroups a visual's sub-meshes by material pointer, then rebuilds its list with one sub-mesh per
 * group, chaining the groups' index buffers together. The vertices are not touched.
 */
#include "quarn/objects/submeshmerge.h"

#include <algorithm>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/objects/visual.h"

namespace quarn::objects {

void mergeSubMeshes(Visual& visual)
{
    // Taken as a copy because its references keep the sub-meshes alive after clearSubMeshes, while
    // the runs hold only plain pointers.
    const Visual::SubMeshList before = visual.getSubMeshes();
    if (before.size() < 2)
        return;
    // Runs by material in the order of first appearance, so the result does
    // not depend on where the materials happen to live in memory.
    std::vector<std::vector<SubMesh*>> runs;
    for (const SubMeshRefPtr& subMesh : before) {
        auto run = std::find_if(runs.begin(), runs.end(),
            [&](const std::vector<SubMesh*>& r) { return r.front()->getMaterial() == subMesh->getMaterial(); });
        if (run == runs.end())
            runs.push_back({subMesh.get()});
        else
            run->push_back(subMesh.get());
    }
    visual.clearSubMeshes();
    for (const auto& run : runs) {
        // A material used once keeps its original sub-mesh object.
        if (run.size() == 1) {
            visual.addSubMesh(run.front());
            continue;
        }
        quarn::core::RefPtr<quarn::graphics::IndexBuffer> merged;
        for (SubMesh* part : run) {
            quarn::graphics::IndexBuffer* indices = part->getIndexBuffer();
            if (!indices)
                continue;
            if (!merged) {
                // Starts from a clone, so the first part's own index buffer is not the one handed
                // to the merged sub-mesh.
                merged = indices->clone();
                continue;
            }
            // Each further part is joined into a fresh buffer that then becomes the running
            // result: A, then A+B, then A+B+C.
            quarn::core::RefPtr<quarn::graphics::IndexBuffer> target =
                quarn::graphics::Display::instance().createIndexBuffer(indices->getUsage());
            quarn::graphics::IndexBuffer::concatenate(*merged, *indices, *target);
            merged = target;
        }
        SubMeshRefPtr result = new SubMesh(merged.get(), run.front()->getMaterial());
        visual.addSubMesh(result.get());
    }
    QUARN_LOG(LOG_INFO) << "Merged " << before.size() << " sub-meshes to " << visual.getSubMeshes().size()
                        << std::endl;
}

} // namespace quarn::objects
