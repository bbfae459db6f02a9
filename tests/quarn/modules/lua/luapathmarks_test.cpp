/*
 * Walks the whole reflection registry and fails for each member a script could hand text to that
 * nobody has classified. isText() and takesText() find the members concerned, and accounted()
 * looks for a mark in the sandbox or an entry in the list of notPaths(). Whatever passes neither
 * is gathered by its qualified name and reported at the end. Nothing is called on the members
 * themselves, so the test needs no Lua state and no files.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quarn/modules/lua/luasandbox.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/reflect/typeregistry.h"
#include "tests/support/luatesttypes.h"

namespace quarn::lua::test {
namespace {

using quarn::reflect::Type;
using quarn::reflect::TypeInfoPtr;

// Tells whether a value of this type carries text, either directly or through one level of pointer
// or reference. A null type counts as no text, so callers can pass on what the reflection data
// gives them without a check of their own.
bool isText(const Type* type)
{
    if (!type)
        return false;
    // For a type that refers to another, the target is what matters: a parameter that refers to a
    // std::string takes text just as one that holds a std::string does. A type with no target
    // stands for itself.
    const Type* plain = type->referencedType() ? type->referencedType() : type;
    // Only these five identities count as text. Both the target and the type itself are compared,
    // because char* and const char* are pointers and text at once: their target is a single
    // character type, which is not in this list, so they can match only by their own identity. A
    // new string type that scripts can pass has to be added here, or its members are left out of
    // the check.
    for (const TypeInfoPtr& text : {TypeInfoPtr::of<std::string>(), TypeInfoPtr::of<std::u16string>(),
                                    TypeInfoPtr::of<std::wstring>(), TypeInfoPtr::of<const char*>(),
                                    TypeInfoPtr::of<char*>()})
        if (plain->identity() == text || type->identity() == text)
            return true;
    return false;
}

// One text parameter among several is enough, wherever it stands, since a file name may come in
// any position. An empty parameter list gives false.
bool takesText(const quarn::reflect::ParameterList& parameters)
{
    for (const quarn::reflect::Parameter& parameter : parameters)
        if (isText(parameter.type()))
            return true;
    return false;
}

// Members whose text is never a file or folder name and names none in its
// content: keys, labels, lines of text, code. Anything else that takes text
// must say whether it names files, itself or in the effect or scene it holds.
const std::set<std::string>& notPaths()
{
    // Two kinds of entry share the set. A bare name such as "label" covers that member on whatever
    // type has it, including types added later, so it suits only words that never name a file. A
    // qualified entry covers one type, as "quarn::gui::Choice::addChoice" does, and a constructor
    // is written with "()" for its name, as in "quarn::core::Identifier::()". Overloads share one
    // entry, so a new overload that takes a path needs a look at the entry already here. An entry
    // that matches no member has no effect.
    static const std::set<std::string> members = {
        // Names, labels, lines of text, keys and code, whatever type has them.
        "name", "text", "label", "comment", "help", "prettyName", "string", "string2", "test3", "fromString",
        "getValue", "setValue", "hasValue", "event", "addText", "showText", "tangentAttribute",
        "bitangentAttribute", "resource", "parameter", "setParameter", "hasParameter", "getMethod", "getProperty",
        "mask", "idString", "nodeName", "methodName", "functionName", "propertyName", "getTypeByName",
        "getValueByName", "type",
        // Type, device, topic, uniform, widget, entity, resource and level names,
        // script functions and settings keys.
        "quarn::ai::fuzzy::Variable::()",
        "quarn::animate::BaseAnimationController::getAnimationByName",
        "quarn::assets::AssetManager::findFile",
        "quarn::assets::AssetManifest::logEventsForFiles",
        "quarn::assets::ResourceManager::getData",
        "quarn::assets::ResourceManager::getResource",
        "quarn::assets::ResourceProvider::registerResource",
        "quarn::assets::WildcardNameAssetQuery::()",
        "quarn::assets::providers::AliasProvider::removeAlias",
        "quarn::audio::AudioDevice::createAudioDevice",
        "quarn::cal3d::CalCoreModel::getCoreAnimationId",
        "quarn::cg::CgShaderProgram::entryPoint",
        "quarn::core::Identifier::()",
        "quarn::core::Shell::interpret",
        "quarn::framework::GlobalPropertyMap::containsKey",
        "quarn::framework::GlobalPropertyMap::registerValue",
        "quarn::framework::HighScore::submit",
        "quarn::fx::BlurRenderPass::swizzleOperator",
        "quarn::graphics::Display::createDisplay",
        "quarn::graphics::ShaderProgramState::getFragmentUniformByName",
        "quarn::graphics::ShaderProgramState::getVertexUniformByName",
        "quarn::graphics::uniforms::ColorUniform::()",
        "quarn::graphics::uniforms::FloatArrayUniform::()",
        "quarn::graphics::uniforms::FloatUniform::()",
        "quarn::graphics::uniforms::IntUniform::()",
        "quarn::graphics::uniforms::MatrixUniform::()",
        "quarn::graphics::uniforms::SamplerUniform::()",
        "quarn::graphics::uniforms::VectorArrayUniform::()",
        "quarn::graphics::uniforms::VectorUniform::()",
        "quarn::gui::Choice::addChoice",
        "quarn::gui::Event::widgetPath",
        "quarn::gui::GuiManager::createCallAction",
        "quarn::gui::Menu::()",
        "quarn::gui::Menu::addMenuItem",
        "quarn::gui::Window::createButton",
        "quarn::gui::Window::createButtonWidthStyle",
        "quarn::gui::Window::createWindow",
        "quarn::gui::Window::createWindowWidthStyle",
        "quarn::input::ActionInputBinding::deregisterAction",
        "quarn::input::ActionInputBinding::registerAction",
        "quarn::input::InputManager::createInputManager",
        "quarn::input::KeyInputBinding::createKeyInputBinding",
        "quarn::input::MessageJoystickInputBinding::()",
        "quarn::io::net::IPAddress::()",
        "quarn::logic::Script::call",
        "quarn::logic::Script::isDefined",
        "quarn::logic::message::MessageTopicSubscriber::registerTopic",
        "quarn::logic::message::MessageType::addTopicByName",
        "quarn::logic::message::MessageTypeRegistry::getMessageType",
        "quarn::logic::message::MessageTypeRegistry::registerMessageType",
        "quarn::logic::model::Attribute::()",
        "quarn::logic::model::EntityClass::()",
        "quarn::openal::OpenALAudioDevice::open",
        "quarn::pebblewick::Credits::addRegardsName",
        "quarn::pebblewick::Credits::createFenwyrEntry",
        "quarn::pebblewick::Credits::createFreelancerEntry",
        "quarn::pebblewick::Credits::createHeading",
        "quarn::pebblewick::Credits::createMusicEntry",
        "quarn::pebblewick::Credits::createRegardsEntry",
        "quarn::pebblewick::Credits::createSpecialThanks",
        "quarn::pebblewick::Credits::createTesterEntry",
        "quarn::pebblewick::Entity::cantCutText",
        "quarn::pebblewick::Entity::cantPullText",
        "quarn::pebblewick::Entity::cantRocketizeText",
        "quarn::pebblewick::Entity::materialName",
        "quarn::pebblewick::Entity::scriptParameter",
        "quarn::pebblewick::Entity::soundConfiguration",
        "quarn::pebblewick::FacialAnimation::()",
        "quarn::pebblewick::HelpingArrow::arrow",
        "quarn::pebblewick::LevelResourceProvider::registerObjectResource",
        "quarn::pebblewick::LuaFunctionResource::callFunction",
        "quarn::pebblewick::LuaFunctionResource::wrapFunction",
        "quarn::pebblewick::RetroLevelCollection::nextLevel",
        "quarn::pebblewick::Scenario::activateStage",
        "quarn::pebblewick::Scenario::actorAimAt",
        "quarn::pebblewick::Scenario::actorLookAt",
        "quarn::pebblewick::Scenario::addColor",
        "quarn::pebblewick::Scenario::cameraTarget",
        "quarn::pebblewick::Scenario::changeColor",
        "quarn::pebblewick::Scenario::changeRetroLevel",
        "quarn::pebblewick::Scenario::communicate",
        "quarn::pebblewick::Scenario::createHelpingArrow",
        "quarn::pebblewick::Scenario::enableTrigger",
        "quarn::pebblewick::Scenario::follow",
        "quarn::pebblewick::Scenario::moveEntity",
        "quarn::pebblewick::Scenario::moveEntityRelative",
        "quarn::pebblewick::Scenario::playAnimation",
        "quarn::pebblewick::Scenario::playCutscene",
        "quarn::pebblewick::Scenario::rotateActor",
        "quarn::pebblewick::Scenario::rotateEntity",
        "quarn::pebblewick::Scenario::setActorEmotion",
        "quarn::pebblewick::Scenario::showEntity",
        "quarn::pebblewick::Scenario::showTapeBubble",
        "quarn::pebblewick::Scenario::slipIntoCutsceneCamera",
        "quarn::pebblewick::Scenario::slipIntoCutsceneCameraFov",
        "quarn::pebblewick::Scenario::stopSound",
        "quarn::pebblewick::Scenario::warp",
        "quarn::pebblewick::ScenarioActor::()",
        "quarn::pebblewick::StageManager::getStageByName",
        "quarn::pebblewick::Stamp::material",
        "quarn::pebblewick::StoneBox::resourceId",
        "quarn::pebblewick::WorldModel::getEntityByName",
        "quarn::pebblewick::WorldModel::getItem",
        "quarn::pebblewick::kernel::InputState::keyState",
        "quarn::pebblewick::kernel::InputState::mouseState",
        "quarn::pebblewick::pellix::PlayerProgress::levelName",
        "quarn::pebblewick::persistence::PlayerProfile::addScriptAchievement",
        "quarn::pebblewick::persistence::PlayerProfile::setLaserPar",
        "quarn::pebblewick::settings::SettingsRegistry::getFloatValue",
        "quarn::pebblewick::settings::SettingsRegistry::hasSection",
        "quarn::reflect::Property::()",
        "quarn::reflect::Symbol::()",
        "quarn::reflect::TypeRegistry::containsNamespace",
        "quarn::reflect::TypeRegistry::getNamespaceTypes",
        "quarn::render::passes::NameSubset::()",
        "quarn::scene::CameraTranslationUniform::()",
        "quarn::scene::ObjectSpaceCameraTranslationUniform::()",
        "quarn::scene::uniforms::ConstantObjectSpaceTranslationUniform::()",
        "quarn::scene::uniforms::ModelViewConstantProjectionMatrixUniform::()",
        "quarn::scene::uniforms::NodeTranslationUniform::()",
        "quarn::scene::uniforms::ObjectSpaceTranslationUniform::()",
    };
    return members;
}

// Decides whether a member that takes text has been classified. The symbol is the address of the
// reflection object itself, a Constructor, Method or Property, because the sandbox looks its marks
// up by that address; a pointer to a smart pointer holding it would find nothing.
bool accounted(const Type* type, const std::string& member, const void* symbol)
{
    // Any one of the three marks settles the matter: the member's names are checked, its content
    // is checked, or scripts cannot reach it at all. The list is then not consulted.
    if (takesScriptPaths(symbol) || takesScriptContent(symbol) || isHiddenMemberFromScripts(symbol))
        return true;
    // The qualified name is tried before the bare one. For a member "open" of a type "A::B" the
    // two lookups are "A::B::open" and "open". The list has no bare "()", so each constructor
    // needs its type spelled out.
    return notPaths().count(type->name() + "::" + member) > 0 || notPaths().count(member) > 0;
}

// Every way a script can hand the engine text: a constructor, a method or
// static function, a property it writes. Each that might name a file has
// its names checked by the path rule; a new one must be marked or listed.
TEST(LuaPathMarks, EveryMemberThatTakesTextIsMarkedHiddenOrNamesNoFile)
{
    // This test does without the Lua fixture, so it has to register the types itself; the walk
    // below sees only what is in the registry by then.
    quarn::luatest::registerTypes();
    // Names are collected first and reported together, so one run shows the full amount of work.
    // Two unmarked constructors of one type appear as the same name twice.
    std::vector<std::string> unmarked;
    for (const auto& [identity, type] : quarn::reflect::TypeRegistry::instance().types()) {
        // Types that refer to another are skipped because their target is visited in its own
        // right. A type without a name could not be listed, and one hidden from scripts gives them
        // no member to pass text to.
        if (type->referencedType() || type->name().empty() || isHiddenFromScripts(type))
            continue;
        // The test types exercise the rule on purpose.
        if (type->name().starts_with("quarn::luatest::"))
            continue;
        // Constructors have no name to look up, so "()" stands in for it here, in the report and
        // in the list.
        for (const quarn::reflect::Constructor* constructor : type->constructors())
            if (takesText(constructor->parameters()) && !accounted(type, "()", constructor))
                unmarked.push_back(type->name() + "::()");
        // The method is unwrapped to its plain address, the key under which the sandbox keeps
        // marks.
        for (const auto& [name, method] : type->methods())
            if (takesText(method->parameters()) && !accounted(type, name, method.get()))
                unmarked.push_back(type->name() + "::" + name);
        // A property takes text only when it can be written. One without a setter is passed over
        // even if its type is text, since it merely gives text to the script.
        for (const auto& [name, property] : type->properties())
            if (property->setter() && isText(property->type()) && !accounted(type, name, property.get()))
                unmarked.push_back(type->name() + "::" + name);
    }
    for (const std::string& member : unmarked)
        ADD_FAILURE() << member << " takes text: mark it as taking paths, hide it from scripts or list it as naming no file";
}

} // namespace
} // namespace quarn::lua::test
