/*
 * Counts the guards of a Cal3D core model in its user data pointer, which holds a plain integer
 * instead of an address. Creating a guard raises the number and destroying one lowers it, so
 * nothing else may store user data in a guarded core model. The count is read and written without
 * atomics or a lock, so guards of one core model must not come and go on several threads at once.
 */
#include "quarn/modules/cal3d/cal3dmodelguard.h"

#include <cstdint>

#include <cal3d/coreanimation.h>
#include <cal3d/coremodel.h>
#include <cal3d/coretrack.h>
#include <cal3d/model.h>
#include <cal3d/physique.h>

namespace quarn::cal3d {

namespace {

void setSharedCount(CalCoreModel* coreModel, long count)
{
    coreModel->setUserData(reinterpret_cast<Cal::UserData>(static_cast<std::intptr_t>(count)));
}

} // namespace

void freeTracks(CalCoreAnimation& animation)
{
    for (CalCoreTrack* track : animation.getListCoreTrack()) {
        track->destroy();
        delete track;
    }
    animation.getListCoreTrack().clear();
}

void deleteCoreModel(CalCoreModel* coreModel)
{
    if (!coreModel)
        return;
    for (int i = 0; i < coreModel->getCoreAnimationCount(); ++i)
        freeTracks(*coreModel->getCoreAnimation(i));
    delete coreModel;
}

long Cal3DModelGuard::sharedCount(CalCoreModel* coreModel)
{
    // Null user data reads as 0, so the first guard of a core model brings the count to 1.
    return static_cast<long>(reinterpret_cast<std::intptr_t>(coreModel->getUserData()));
}

Cal3DModelGuard::Cal3DModelGuard(CalModel* model) : m_model(model)
{
    if (CalCoreModel* core = getCoreModel())
        setSharedCount(core, sharedCount(core) + 1);
}

Cal3DModelGuard::~Cal3DModelGuard()
{
    // Fetched before the delete, because getCoreModel() reads it through m_model.
    CalCoreModel* core = getCoreModel();
    // The model refers to its core model to the end: it goes first.
    delete m_model;
    if (!core)
        return;
    // With two guards the count is 2: the first destructor stores 1, the second finds 1 and
    // deletes the core model.
    const long count = sharedCount(core);
    if (count <= 1)
        deleteCoreModel(core);
    else
        setSharedCount(core, count - 1);
}

CalCoreModel* Cal3DModelGuard::getCoreModel() const
{
    return m_model ? m_model->getCoreModel() : nullptr;
}

Cal3DModelGuardRefPtr Cal3DModelGuard::cloneModel() const
{
    CalCoreModel* core = getCoreModel();
    auto* model = new CalModel(core);
    Cal3DModelGuardRefPtr guard(new Cal3DModelGuard(model));
    model->getPhysique()->setNormalization(false);
    for (int mesh = 0; mesh < core->getCoreMeshCount(); ++mesh)
        model->attachMesh(mesh);
    return guard;
}

} // namespace quarn::cal3d
