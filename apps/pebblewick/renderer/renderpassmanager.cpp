/*
 * Keeps passes in slots that share their index with a table of names, and reads or changes the
 * passes through reflection, since they are known here only as RefCounted. Registering a pass
 * stores it and then writes the slot's name into it. Replacing a target asks each held pass for
 * its present one and switches those that match, leaving the slots themselves untouched.
 */
#include "apps/pebblewick/renderer/renderpassmanager.h"

#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::pebblewick::renderer {

namespace {

// The order must follow RenderPassIndex, because a position in this table is used directly as the
// slot number. A forgotten entry at the end would still compile and leave a null pointer for
// findPassIndex to compare with.
const char* const PASS_NAMES[RenderPassManager::PASS_COUNT] = {
    "ShadowMapRenderPass",       "DepthNormalPrePass",       "SoftShadowsPass",         "SceneRenderPass",
    "SceneBlurRenderPass",       "DepthOfFieldRenderPass",   "OutlinesRenderPass",      "ParticleRenderPass",
    "FluffRenderPass",           "HighlightRenderPass",      "HighlightEdgeRenderPass", "HighlightOverdrawRenderPass",
    "HighlightCombineRenderPass", "VignetteRenderPass",      "FXAARenderPass",          "OrthoRenderPass",
    "ScenarioRenderPass",        "FadeRenderPass",           "ProfilerRenderPass"};

bool isSlot(int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < RenderPassManager::PASS_COUNT;
}

// The passes belong to the renderer, which this module does not link: they
// are reached by their registered properties and methods.
quarn::reflect::Type* passType(quarn::core::RefCounted* pass)
{
    return quarn::reflect::TypeRegistry::instance().getObjectType(pass);
}

void renamePass(quarn::core::RefCounted* pass, const std::string& name)
{
    quarn::reflect::Type* type = passType(pass);
    quarn::reflect::Value object(pass);
    quarn::reflect::Property* property = type ? type->getProperty(object, "name") : nullptr;
    // A pass of an unregistered type, or one without a writable name property, silently keeps the
    // name it had.
    if (property && !property->isReadOnly())
        property->setValue(object, quarn::reflect::Value(name));
}

quarn::graphics::RenderTarget* passTarget(quarn::core::RefCounted* pass)
{
    quarn::reflect::Type* type = passType(pass);
    quarn::reflect::Value object(pass);
    quarn::reflect::Property* property = type ? type->getProperty(object, "renderTarget") : nullptr;
    if (!property)
        return nullptr;
    quarn::reflect::Value target = property->getValue(object);
    return target.isNullPointer() ? nullptr : target.getPointer<quarn::graphics::RenderTarget>();
}

void setPassTarget(quarn::core::RefCounted* pass, quarn::graphics::RenderTarget* target)
{
    quarn::reflect::Type* type = passType(pass);
    quarn::reflect::Value object(pass);
    // The setter method takes precedence; the property is written only when the type has no such
    // method, so the target is set by one route and not by both.
    if (quarn::reflect::Method* method = type->getMethod(object, "setRenderTarget")) {
        quarn::reflect::Value argument(target);
        quarn::reflect::Value result;
        method->invoke(result, object, &argument, 1);
        return;
    }
    quarn::reflect::Property* property = type->getProperty(object, "renderTarget");
    if (property && !property->isReadOnly())
        property->setValue(object, quarn::reflect::Value(target));
}

} // namespace

std::string RenderPassManager::getPassName(int index)
{
    return isSlot(index) ? PASS_NAMES[index] : "";
}

int RenderPassManager::findPassIndex(const std::string& name)
{
    // The comparison is case-sensitive. An unknown name and "SceneRenderPass" both give 3, so a
    // caller that must tell them apart has to check the name itself.
    for (std::size_t i = 0; i < PASS_COUNT; ++i)
        if (name == PASS_NAMES[i])
            return static_cast<int>(i);
    return RP_SCENE;
}

void RenderPassManager::registerRenderPass(int index, quarn::core::RefCounted* pass)
{
    if (!isSlot(index))
        return;
    // Null empties the slot. The slot takes its reference before the rename, so a newly made pass
    // is already held while reflection works on it.
    m_passes[index] = pass;
    if (pass)
        renamePass(pass, PASS_NAMES[index]);
}

quarn::core::RefCounted* RenderPassManager::getRenderPass(int index) const
{
    return isSlot(index) ? m_passes[index].get() : nullptr;
}

void RenderPassManager::replaceRenderTarget(quarn::graphics::RenderTarget* oldTarget,
                                            quarn::graphics::RenderTarget* newTarget)
{
    if (oldTarget == newTarget)
        return;
    // Targets are compared by pointer, and the loop does not stop at the first match, because
    // several passes may draw into the same target.
    for (const PassRefPtr& pass : m_passes)
        if (pass && passTarget(pass.get()) == oldTarget)
            setPassTarget(pass.get(), newTarget);
}

void RenderPassManager::clear()
{
    for (PassRefPtr& pass : m_passes)
        pass = nullptr;
}

} // namespace quarn::pebblewick::renderer
