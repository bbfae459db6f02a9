/*
 * Supplies empty begin and end hooks and hands lights and cameras to visitNode with their code
 * unchanged.
 */
#include "quarn/objects/visitor.h"

#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"

namespace quarn::objects {

void Visitor::begin(Node*) {}

void Visitor::end() {}

void Visitor::visitLight(Light* light, int code) { visitNode(light, code); }

void Visitor::visitCamera(Camera* camera, int code) { visitNode(camera, code); }

} // namespace quarn::objects
