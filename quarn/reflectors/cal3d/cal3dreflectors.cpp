#include "quarn/reflectors/cal3d/cal3dreflectors.h"

#include <cal3d/coremodel.h>
#include <cal3d/model.h>
#include <cal3d/renderer.h>

#include "quarn/modules/cal3d/cal3danimation.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/modules/cal3d/cal3dimporter.h"
#include "quarn/reflect/reflector.h"

namespace quarn::cal3dreflectors {

namespace {

using namespace quarn::cal3d;
using quarn::reflect::Reflector;

void reflectImporter()
{
    Reflector<Cal3DImporter>("quarn::cal3d::Cal3DImporter").base<quarn::scene::SceneImporter>().constructor<>();
}

void reflectAnimation()
{
    Reflector<Cal3DAnimation>("quarn::cal3d::Cal3DAnimation")
        .base<quarn::animate::Animation>()
        .method("setWeightWithDelay", &Cal3DAnimation::setWeightWithDelay)
        .method("trigger", &Cal3DAnimation::trigger)
        .property("animationID", &Cal3DAnimation::getAnimationID, &Cal3DAnimation::setAnimationID)
        .refPtr();
}

void reflectControllers()
{
    using Base = quarn::animate::AnimationController<Cal3DAnimation, quarn::objects::Mesh>;
    Reflector<Base>("quarn::animate::AnimationController<quarn::cal3d::Cal3DAnimation,quarn::objects::Mesh>")
        .base<quarn::animate::BaseAnimationController>();
    Reflector<Cal3DController>("quarn::cal3d::Cal3DController").base<Base>();
    Reflector<Cal3DAnimationController>("quarn::cal3d::Cal3DAnimationController")
        .base<Cal3DController>()
        .property("timeFactor", &Cal3DAnimationController::getTimeFactor, &Cal3DAnimationController::setTimeFactor)
        .refPtr();
}

// Cal3D's own classes, under the names scripts know them by.
void reflectCal3DClasses()
{
    Reflector<::CalCoreModel>("quarn::cal3d::CalCoreModel")
        .method("scale", &::CalCoreModel::scale)
        .method("getCoreAnimationId", &::CalCoreModel::getCoreAnimationId);
    Reflector<::CalModel>("quarn::cal3d::CalModel").property("renderer", &::CalModel::getRenderer);
    Reflector<::CalRenderer>("quarn::cal3d::CalRenderer").property("mapCount", &::CalRenderer::getMapCount);
}

} // namespace

void reflectCal3D()
{
    reflectImporter();
    reflectAnimation();
    reflectControllers();
    reflectCal3DClasses();
}

} // namespace quarn::cal3dreflectors
