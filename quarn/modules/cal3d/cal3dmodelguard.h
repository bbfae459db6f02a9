#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

class CalCoreAnimation;
class CalCoreModel;
class CalModel;

namespace quarn::cal3d {

// Cal3D's core animations do not free their tracks: whoever drops the last
// reference to one frees them first.
void freeTracks(CalCoreAnimation& animation);
// Deletes the core model and the tracks of its animations.
void deleteCoreModel(CalCoreModel* coreModel);

class Cal3DModelGuard;
using Cal3DModelGuardRefPtr = quarn::core::RefPtr<Cal3DModelGuard>;

// Owns one Cal3D model. Models of one core model share it: the core model's
// user data counts the guards of its models, and the last guard deletes it.
class Cal3DModelGuard : public quarn::core::RefCounted
{
public:
    explicit Cal3DModelGuard(CalModel* model);
    ~Cal3DModelGuard() override;

    Cal3DModelGuard(const Cal3DModelGuard&) = delete;
    Cal3DModelGuard& operator=(const Cal3DModelGuard&) = delete;

    CalModel* getModel() const { return m_model; }
    CalCoreModel* getCoreModel() const;

    // A new model of the same core model with every core mesh attached and
    // physique normalisation off.
    Cal3DModelGuardRefPtr cloneModel() const;

    // The number of guards sharing the core model.
    static long sharedCount(CalCoreModel* coreModel);

private:
    CalModel* m_model;
};

} // namespace quarn::cal3d
