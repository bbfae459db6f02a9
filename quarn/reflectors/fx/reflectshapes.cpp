/*
 * Registers the supershape, teapot, metaball and isosurface types with the reflection system and
 * runs the registrations of the whole fx module. Each function names a type by its full C++ name
 * and chains onto it what shall be reachable by name. The Type pointers serve callers that want
 * one type; reflectFx drops them, since the registration itself is what it needs.
 */
#include "quarn/modules/fx/isosurface.h"
#include "quarn/modules/fx/metaball.h"
#include "quarn/modules/fx/supershape.h"
#include "quarn/modules/fx/teapot.h"
#include "quarn/objects/grid.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/fx/fxreflectors.h"

namespace quarn::fxreflectors {

using quarn::fx::Supershape;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectSupershape()
{
    using Config = Supershape::Config;
    // Config is registered ahead of the shape because the config property below hands values of
    // this type in and out.
    Reflector<Config>("quarn::fx::Supershape::Config")
        .constructor<>()
        .property("a1", &Config::a1)
        .property("b1", &Config::b1)
        .property("m1", &Config::m1)
        .property("n1_1", &Config::n1_1)
        .property("n2_1", &Config::n2_1)
        .property("n3_1", &Config::n3_1)
        .property("a2", &Config::a2)
        .property("b2", &Config::b2)
        .property("m2", &Config::m2)
        .property("n1_2", &Config::n1_2)
        .property("n2_2", &Config::n2_2)
        .property("n3_2", &Config::n3_2);
    // Changed settings reach the shape through setConfig, so the shape takes part in each change
    // instead of having its fields written directly.
    return Reflector<Supershape>("quarn::fx::Supershape")
        .base<quarn::objects::Grid>()
        .constructor<>()
        .property("config", &Supershape::getConfig, &Supershape::setConfig)
        .constant("CFG_CUBE", Supershape::CFG_CUBE)
        .constant("CFG_SPHERE", Supershape::CFG_SPHERE)
        .constant("CFG_CONE", Supershape::CFG_CONE)
        .constant("CFG_CYLINDER", Supershape::CFG_CYLINDER)
        .constant("CFG_DIAMOND", Supershape::CFG_DIAMOND)
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectTeapot()
{
    return Reflector<quarn::fx::Teapot>("quarn::fx::Teapot")
        .base<quarn::objects::Visual>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectMetaBall()
{
    return Reflector<quarn::fx::MetaBall>("quarn::fx::MetaBall")
        .base<quarn::objects::Node>()
        .constructor<>()
        .refPtr()
        .type();
}

quarn::reflect::Type* reflectIsoSurface()
{
    // Only the name is registered here, with no base, constructor or member added.
    return Reflector<quarn::fx::IsoSurface>("quarn::fx::IsoSurface").type();
}

void reflectFx()
{
    reflectSupershape();
    reflectTeapot();
    reflectMetaBall();
    reflectIsoSurface();
    reflectTangentSpaceMeshModifier();
    reflectTangentSpaceVertexFilter();
    reflectShadows();
    reflectReflections();
    reflectDebugPasses();
    reflectEffects();
    reflectVegetation();
}

} // namespace quarn::fxreflectors
