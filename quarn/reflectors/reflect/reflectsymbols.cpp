/*
 * Registers the symbol family, which is Symbol itself and the constructors, parameters, methods
 * and properties that derive from it, along with annotations, annotation sets and method callers.
 * What Symbol registers, such as name and help, is not repeated in the derived classes, which name
 * it as their base. A caster registered with Parameter lets one be passed where a symbol pointer
 * is wanted. Property also carries annotations that limit what scripts may reach.
 */
#include "quarn/reflect/annotation.h"
#include "quarn/reflect/annotationset.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/parameter.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/propertygetter.h"
#include "quarn/reflect/propertysetter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/symbol.h"
#include "quarn/reflect/valuecastert.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/reflect/reflectreflectors.h"

namespace quarn::reflectreflectors {

using namespace quarn::reflect;

namespace {

// Lets a parameter stand wherever its symbol (name and texts) is wanted.
class ParameterSymbolCaster : public ValueCasterT<Parameter, const Symbol*>
{
public:
    // Registered as an implicit cast, so a caller need not ask for the conversion explicitly.
    ParameterSymbolCaster() : ValueCasterT(CAST_IMPLICIT) {}

    Value& cast(Value& result, const Value& source) const override
    {
        // The static_cast to the base makes the result point at the symbol part of the same
        // parameter. Nothing is copied, so the pointer is good only while that parameter lives.
        // The value must hold a Symbol pointer, not a Parameter pointer, to match the target type
        // named in the class header.
        result.emplace(static_cast<const Symbol*>(source.getPointer<const Parameter>()));
        return result;
    }
    // Says yes without looking at the types, so this caster must only be registered for the pair
    // in its template arguments.
    bool canCast(const TypeInfoPtr&, const TypeInfoPtr&) const override { return true; }
};

} // namespace

Type* reflectSymbol()
{
    // The name has a getter only and is given through the constructor, while the three descriptive
    // texts can also be set.
    return Reflector<Symbol>("quarn::reflect::Symbol")
        .constructor<std::string>({"name"})
        .property("name", &Symbol::name)
        .property("prettyName", &Symbol::prettyName, &Symbol::setPrettyName)
        .property("comment", &Symbol::comment, &Symbol::setComment)
        .property("help", &Symbol::help, &Symbol::setHelp)
        .type();
}

Type* reflectAnnotation()
{
    // Has no members to register, but gives derived annotations a registered base to name.
    return Reflector<Annotation>("quarn::reflect::Annotation").type();
}

Type* reflectAnnotationSet()
{
    return Reflector<AnnotationSet>("quarn::reflect::AnnotationSet")
        .method("numberOfAnnotations", &AnnotationSet::numberOfAnnotations)
        .method("annotationAt", &AnnotationSet::annotationAt)
        .method("getAnnotation", &AnnotationSet::getAnnotation)
        .type();
}

Type* reflectConstructor()
{
    return Reflector<Constructor>("quarn::reflect::Constructor").base<Symbol>().type();
}

Type* reflectParameter()
{
    // Needed besides the base declaration below, since the caster supplies the conversion to a
    // const Symbol pointer.
    registerCaster<ParameterSymbolCaster>();
    return Reflector<Parameter>("quarn::reflect::Parameter")
        .base<Symbol>()
        .constructor<Type*>({"type"})
        .property("type", &Parameter::type)
        .type();
}

Type* reflectMethod()
{
    return Reflector<Method>("quarn::reflect::Method")
        .base<Symbol>()
        .method("toString", &Method::toString)
        .property("returnType", &Method::returnType)
        .property("isStatic", &Method::isStatic)
        .property("isConst", &Method::isConst)
        .type();
}

Type* reflectMethodCaller()
{
    return Reflector<MethodCaller>("quarn::reflect::MethodCaller")
        .property("returnType", &MethodCaller::getReturnType)
        .type();
}

Type* reflectProperty()
{
    using AnnotationsOf = const AnnotationSet& (Property::*)() const;
    // The cast on annotationSet picks the const signature, since Property also has an overload
    // through which annotations are added. Scripts are kept from getValue, setValue, getter and
    // setter altogether, whereas hidden stays readable to them and only its change is barred.
    return Reflector<Property>("quarn::reflect::Property")
        .base<Symbol>()
        .constructor<std::string, Type*>({"name", "type"})
        .method("getValue", &Property::getValue)
        .method("setValue", &Property::setValue)
        .method("getContainerAnnotation", &Property::getContainerAnnotation)
        .property("annotationSet", static_cast<AnnotationsOf>(&Property::annotationSet))
        .property("type", &Property::type)
        .property("isReadOnly", &Property::isReadOnly)
        .property("isStatic", &Property::isStatic)
        .property("getter", &Property::getter, &Property::setGetter)
        .property("setter", &Property::setter, &Property::setSetter)
        .property("hidden", &Property::hidden, &Property::setHidden)
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden({"getValue", "setValue", "getter", "setter"}))
        // Whether a property is written to files is the registry's, not a script's, to change.
        .annotate(quarn::reflect::ScriptAccessAnnotation::readOnly({"hidden"}))
        .type();
}

} // namespace quarn::reflectreflectors
