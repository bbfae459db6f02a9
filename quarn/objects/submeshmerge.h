#pragma once

namespace quarn::objects {

class Visual;

// Joins the sub-meshes that share a material into one each, in the order
// their materials first appear; logs the counts before and after.
void mergeSubMeshes(Visual& visual);

} // namespace quarn::objects
