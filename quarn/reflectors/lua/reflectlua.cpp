#include "quarn/core/refcounted.h"
#include "quarn/core/updateable.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/modules/lua/luascript.h"
#include "quarn/modules/lua/luascriptmessagehandler.h"
#include "quarn/modules/lua/luatablewrapper.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/lua/luareflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::luareflectors {

using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

// A table wrapper answers for its own table: the type's extension asks the
// wrapper the value holds.
class LuaTableExtension : public quarn::reflect::ReflectionExtension
{
public:
    quarn::reflect::Property* getProperty(const Value& object, const std::string& name) const override
    {
        const auto* table = object.getPointer<const quarn::lua::LuaTableWrapper>();
        return table ? table->getProperty(object, name) : nullptr;
    }
};

} // namespace

void reflectLuaScript()
{
    using quarn::lua::LuaScript;
    Reflector<LuaScript>("quarn::lua::LuaScript")
        .base<quarn::logic::Script>()
        .constructor<>()
        .annotate(new quarn::serialize::SerializationAnnotation(false, false, false, {"lua", "lub"}))
        // Lua code keeps what it makes: the script must not hold the state.
        .method("createSharedLuaScript", &LuaScript::createSharedForScripts)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"createSharedLuaScript"}))
        .refPtr();
}

void reflectLuaScriptMessageHandler()
{
    using quarn::lua::LuaScriptMessageHandler;
    Reflector<LuaScriptMessageHandler>("quarn::lua::LuaScriptMessageHandler")
        .base<quarn::core::Updateable>()
        .base<quarn::core::RefCounted>()
        .method("update", &LuaScriptMessageHandler::update)
        .refPtr();
}

void reflectLuaTableWrapper()
{
    // Named so that engine methods may take Lua tables and functions.
    Reflector<quarn::lua::LuaTableWrapper>("quarn::lua::LuaTableWrapper").annotate(new LuaTableExtension);
    Reflector<quarn::lua::LuaFunctionWrapper>("quarn::lua::LuaFunctionWrapper");
}

void reflectLua()
{
    reflectLuaScript();
    reflectLuaScriptMessageHandler();
    reflectLuaTableWrapper();
}

} // namespace quarn::luareflectors
