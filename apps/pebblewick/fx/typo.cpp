/*
 * Puts a word into the current level's fluff scene and runs a chain of scheduled tasks that fades
 * it in, turns the fade round and takes it out. showTypo makes all its checks before it adds the
 * node, so a refused word leaves nothing in the scene. The node and its clock then belong to an
 * ActiveTypo, which FadeInTask, HoldTask and FadeOutTask pass along. Visual and shader are cloned
 * for each word, so words of one material fade on clocks of their own.
 */
#include "apps/pebblewick/fx/typo.h"

#include <cmath>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/scenario/basetask.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/math/quaternion.h"
#include "quarn/math/ray.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

namespace {

using quarn::graphics::uniforms::TimeUniform;
using quarn::math::Vector;
using quarn::objects::Node;

// Zero stands for not read yet. typoHeight() refills anything below 0.00001, so a setting of 0 is
// looked up again on each call.
float g_typoHeight = 0.0f;

// The length of each half of the fade: up for 0.75 s, then down for 0.75 s, 1.5 s in all.
constexpr double FADE_SECONDS = 0.75;

// One word on screen: where its clock runs, its node and its clock.
struct ActiveTypo : public quarn::core::RefCounted
{
    ActiveTypo(quarn::logic::Pacemaker* updateables, TimeUniform* uniform, Node* node)
        : updateables(updateables), node(node), uniform(uniform)
    {
    }
    // Whoever drops the last hold (the scheduler cleared early) takes the
    // word away with it.
    ~ActiveTypo() override
    {
        // After a normal end remove() has already cleared both, and nothing is left to do here.
        if (node && uniform)
            remove();
    }

    void remove()
    {
        // The word can be dropped before FadeInTask has added the clock, hence the test with
        // contains. The clock leaves the pacemaker before its reference is released below.
        if (updateables && uniform && updateables->contains(uniform.get()))
            updateables->removeUpdateable(uniform.get());
        if (node)
            if (Node* parent = node->getParent())
                parent->removeChild(node.get());
        // With both references cleared, a second remove() finds nothing to do.
        uniform = nullptr;
        node = nullptr;
    }

    // A plain pointer without ownership, which may be null. It has to stay valid as long as the
    // word does, since remove() goes through it.
    quarn::logic::Pacemaker* updateables;
    quarn::objects::NodeRefPtr node;
    quarn::core::RefPtr<TimeUniform> uniform;
};

using ActiveTypoRefPtr = quarn::core::RefPtr<ActiveTypo>;

// The tasks are built on the counted reference, not on a bare pointer: each step hands m_target to
// the next one, and the word stays up while one of them holds it.
class TypoTask : public Task<ActiveTypoRefPtr>
{
public:
    using Task::Task;
};

class FadeOutTask : public TypoTask
{
public:
    using TypoTask::TypoTask;
    void run() override
    {
        // This has to come before remove(), which clears the uniform it goes through.
        m_target->uniform->setFactor(-1.0f);
        m_target->remove();
    }
};

// Runs at the peak of the fade, 0.75 s after FadeInTask. It does not keep the word still: the
// factor turns to -1 at once, and the clock runs back until FadeOutTask removes the word.
class HoldTask : public TypoTask
{
public:
    using TypoTask::TypoTask;
    void run() override
    {
        m_target->uniform->setFactor(-1.0f);
        getScheduler()->addTask(new FadeOutTask(m_target), FADE_SECONDS);
    }
};

class FadeInTask : public TypoTask
{
public:
    using TypoTask::TypoTask;
    void run() override
    {
        // The direction is set before the clock joins the pacemaker, so its first update already
        // counts upwards.
        m_target->uniform->setFactor(1.0f);
        // Without a pacemaker the clock is not started, but the chain goes on and the word is
        // still taken away on time.
        if (m_target->updateables)
            m_target->updateables->addUpdateable(m_target->uniform.get());
        getScheduler()->addTask(new HoldTask(m_target), FADE_SECONDS);
    }
};

// Depth first, the node before its children.
quarn::objects::Visual* firstVisual(Node& node)
{
    if (quarn::objects::Visual* visual = node.getVisual())
        return visual;
    for (const quarn::objects::NodeRefPtr& child : node.getChildren())
        if (quarn::objects::Visual* visual = firstVisual(*child))
            return visual;
    return nullptr;
}

// As this returns void, showTypo can warn and leave in a single return statement.
void skip(const std::string& wordKey, const char* why)
{
    QUARN_LOG(LOG_WARNING) << "Pop-up '" << wordKey << "' skipped: " << why << std::endl;
}

// The material's shader with a program state of its own that has a new
// clock; null when the material has no shader.
quarn::graphics::ShaderRefPtr fadingShader(quarn::graphics::Material& material, TimeUniform* uniform)
{
    quarn::graphics::Shader* shared = material.shader();
    if (!shared)
        return nullptr;
    // The material is a shared resource. Adding the clock to its own shader would make other users
    // of the material fade too.
    quarn::graphics::ShaderRefPtr shader(shared->clone());
    quarn::graphics::ShaderProgramStateRefPtr programs;
    // An existing program state is cloned for the same reason; only a shader without one gets a
    // fresh state, made on the copy.
    if (quarn::graphics::ShaderProgramState* own = shared->getShaderProgramState())
        programs = static_cast<quarn::graphics::ShaderProgramState*>(own->clone());
    else
        programs = shader->getOrCreateShaderProgramState();
    programs->addFragmentUniform(quarn::graphics::UniformRefPtr(uniform));
    shader->setShaderProgramState(programs.get());
    return shader;
}

// The rotation that turns the word's front back at the eye, upright.
quarn::math::Quaternion facing(const Vector& eye, const Vector& position)
{
    // The look-at matrix takes world directions to the eye's axes. Its inverse goes the other way
    // and so gives the word the orientation of a camera at the eye.
    quarn::math::Matrix view = quarn::math::Matrix::lookAtMatrix(eye, position, Vector(0.0f, 1.0f, 0.0f, 0.0f));
    view.invert3x3();
    return quarn::math::Quaternion::quaternionFromRotationMatrix(view);
}

// What the box height must be scaled by to span, at the node's distance
// from the camera, twice the typo height of the viewport.
float screenScale(quarn::objects::Camera& camera, Node& node, float boxHeight)
{
    const int width = static_cast<int>(camera.getWidth());
    const int height = static_cast<int>(camera.getHeight());
    // In pixels: a viewport 720 high and a typo height of 0.1 give 720 * 0.1 * 2 = 144.
    const float h = camera.getHeight() * typoHeight() * 2.0f;
    const quarn::math::Matrix& view = camera.viewMatrix();
    const quarn::math::Matrix& projection = camera.projectionMatrix();
    const quarn::math::Ray a = quarn::math::Frustum::constructPickingRay(0.0f, h, view, projection, width, height);
    const quarn::math::Ray b = quarn::math::Frustum::constructPickingRay(0.0f, 0.0f, view, projection, width, height);
    const Vector eye = camera.translationAbsolute();
    const Vector offset = node.translationAbsolute() - eye;
    // The eye's height cancels out below. If the rays' y directions are 0.5 and 0.3 and d is 10,
    // the span is 2 units, and a box 4 high is scaled by 0.5.
    const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // Both rays are followed for d from the camera itself: from their
    // near-plane origins, words near the camera would come out larger on
    // screen than far ones.
    return ((eye.y + b.direction.y * d) - (eye.y + a.direction.y * d)) / boxHeight;
}

} // namespace

float typoHeight()
{
    if (g_typoHeight < 0.00001f)
        g_typoHeight = kernel::Settings::registryMutable().getFloatValue("typo.height");
    return g_typoHeight;
}

void resetTypoHeight()
{
    g_typoHeight = 0.0f;
}

void showTypo(const std::string& wordKey, const std::string& materialKey, const Vector& eye, const Vector& position,
              quarn::objects::Camera& camera)
{
    typoHeight();
    // Each lookup yields null when the one before it did, so the single test of fluff and
    // scheduler covers a missing control, stage or level as well.
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    LevelServices* level = dynamic_cast<LevelServices*>(stage);
    Scheduler* scheduler = stage ? stage->getScheduler() : nullptr;
    Node* fluff = level ? level->getFluffScene() : nullptr;
    if (!fluff || !scheduler)
        return skip(wordKey, "no level is current");

    quarn::assets::ResourceManager& resources = quarn::assets::ResourceManager::instance();
    Node* word = resources.getResourceAs<Node>(wordKey);
    if (!word)
        return skip(wordKey, "no such word");
    // Only this one visual is taken over. The word's node, with its transforms and further
    // visuals, stays untouched in the resource manager.
    quarn::objects::Visual* wordVisual = firstVisual(*word);
    if (!wordVisual)
        return skip(wordKey, "the word has no visual");
    quarn::graphics::Material* material = resources.getResourceAs<quarn::graphics::Material>(materialKey);
    if (!material)
        return skip(wordKey, ("no material '" + materialKey + "'").c_str());

    quarn::core::RefPtr<TimeUniform> uniform(new TimeUniform());
    quarn::graphics::ShaderRefPtr shader = fadingShader(*material, uniform.get());
    if (!shader)
        return skip(wordKey, "the material has no shader");
    quarn::core::RefPtr<quarn::objects::Visual> visual(wordVisual->clone());
    visual->setMaterial(shader.get());

    quarn::objects::NodeRefPtr node(new Node());
    node->setVisual(visual.get());
    Vector minimum, maximum;
    // Measured before rotation and scale are set: screenScale divides by the word's unscaled,
    // upright height.
    node->getBoundingBox(minimum, maximum);
    const float boxHeight = maximum.y - minimum.y;
    // A flat word would be scaled without bound.
    if (!(boxHeight > 0.0f) || !std::isfinite(boxHeight))
        return skip(wordKey, "the word has no height");

    node->setShadowMode(Node::SHADOW_CASTER);
    // screenScale reads the node's translation to find its distance, so the position has to be in
    // place before that call.
    node->setTranslationXYZ(position.x, position.y, position.z);
    node->setRotation(facing(eye, position));
    node->setName(wordKey);
    const float scale = screenScale(camera, *node, boxHeight);
    // A camera without a viewport gives no size either.
    if (!std::isfinite(scale))
        return skip(wordKey, "the camera has no viewport");
    node->setScaleXYZ(scale, scale, scale);
    fluff->addChild(node.get());

    ActiveTypoRefPtr typo(new ActiveTypo(stage->getRenderPacemaker(), uniform.get(), node.get()));
    // The local reference ends with this function; from then on the tasks decide how long the word
    // stays.
    scheduler->addTask(new FadeInTask(typo), 0.0);
}

} // namespace quarn::pebblewick
