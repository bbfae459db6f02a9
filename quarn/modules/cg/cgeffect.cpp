// Effects: the CgFX text is parsed by the front end; parameters, techniques,
// passes, state assignments and annotations become runtime objects, and the
// programs of the passes are translated when the effect is made.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "quarn/modules/cg/cgcompileerror.h"
#include "quarn/modules/cg/cgobjects.h"
#include "quarn/modules/cg/cgparser.h"
#include "quarn/modules/cg/cgpreprocessor.h"
#include "quarn/modules/cg/cgstatetable.h"

namespace quarn::cg {

namespace {

// State names are matched without regard to case.
bool sameName(const std::string& a, const char* b)
{
    // The size check comes first because std::equal reads as many characters from b as a holds; a
    // shorter b would be overrun. The casts to unsigned char keep tolower defined for characters
    // above 127.
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Copies each parsed annotation into a heap object of its own, so the handles stay valid while the
// vector grows. The index is the size before the push, which is the position nextOf relies on.
std::vector<std::unique_ptr<CgAnnotationObject>> makeAnnotations(const std::vector<Annotation>& annotations)
{
    std::vector<std::unique_ptr<CgAnnotationObject>> list;
    for (const Annotation& a : annotations) {
        auto object = std::make_unique<CgAnnotationObject>();
        object->index = list.size();
        object->annotation = a;
        list.push_back(std::move(object));
    }
    // These pointers refer to the local list. A caller that stores the result elsewhere calls
    // anchor afterwards.
    for (auto& a : list)
        a->list = &list;
    return list;
}

// Annotation lists move with their owner, so the back pointers are set once
// the list sits where it stays.
void anchor(std::vector<std::unique_ptr<CgAnnotationObject>>& list)
{
    for (auto& a : list)
        a->list = &list;
}

// Joins the tokens without the blanks between them, for error messages only.
std::string valueText(const StateAssignment& s)
{
    std::string text;
    for (const Token& t : s.value)
        text += t.text;
    return text;
}

// The integer values of a state: an enumerant of its table, true or false,
// or numbers (in int2(...) and the like).
std::vector<int> stateValues(const StateAssignment& s)
{
    // A checked state takes exactly one identifier that its table knows. A number, an unknown name
    // or several tokens leave value empty and end in the error.
    if (isCheckedEffectState(s.name)) {
        std::optional<int> value;
        if (s.value.size() == 1 && s.value[0].kind == TOKEN_IDENTIFIER)
            value = effectStateValue(s.name, s.value[0].text);
        if (!value)
            throw CgCompileError(s.file, s.line, "invalid value '" + valueText(s) + "' for state '" + s.name + "'");
        return {*value};
    }
    // For the other states each token is tried on its own and those that give no value, such as
    // brackets and commas, are dropped: int2(1, 2) yields 1 and 2. Base 0 lets strtol read 0x10 as
    // 16, and a float is cut toward zero, 2.75 to 2. The result may be empty.
    std::vector<int> values;
    for (const Token& t : s.value) {
        if (t.kind == TOKEN_INT)
            values.push_back(static_cast<int>(std::strtol(t.text.c_str(), nullptr, 0)));
        else if (t.kind == TOKEN_FLOAT)
            values.push_back(static_cast<int>(std::strtod(t.text.c_str(), nullptr)));
        else if (auto v = effectStateValue(s.name, t.text))
            values.push_back(*v);
    }
    return values;
}

// Fills an empty effect from its parsed unit. It reports trouble by throwing CgCompileError or
// Failed and undoes nothing itself: programs made so far stay in the effect's list for the caller
// to destroy.
class EffectBuilder
{
public:
    EffectBuilder(CGcontext context, CgEffectObject& effect, const std::string& text)
        : m_context(context), m_effect(effect), m_text(text)
    {
    }

    void build(const TranslationUnit& unit)
    {
        // The steps depend on this order: parameters first, then the textures that sampler states
        // name, then the techniques.
        for (const VarDecl& d : unit.globals)
            parameter(d);
        // Textures are looked up only when all parameters exist, so a sampler_state may name a
        // texture declared after it.
        for (auto& p : m_effect.parameters)
            for (auto& s : p->samplerStates)
                if (s->state.isReference)
                    s->texture = findTexture(s->state);
        for (const Technique& t : unit.techniques)
            technique(t);
        // The assignment moves the list into the effect, so its back pointers have to be set
        // again.
        m_effect.annotations = makeAnnotations(unit.annotations);
        anchor(m_effect.annotations);
    }

private:
    // The parameter joins the effect only at the end, so a throw on the way frees the half-made
    // object and leaves the list as it was.
    void parameter(const VarDecl& d)
    {
        auto p = std::make_unique<CgParameterObject>();
        p->list = &m_effect.parameters;
        p->index = m_effect.parameters.size();
        p->name = d.name;
        p->semantic = d.semantic;
        p->type = d.type;
        // One zero per component and array element: 3 components with an arraySize of 4 make 12
        // values. An arraySize below 1 counts as 1, so a plain variable gets its components once.
        if (d.type.isNumeric())
            p->values.assign(static_cast<size_t>(d.type.components() * std::max(1, d.type.arraySize)), 0.0f);
        p->annotations = makeAnnotations(d.annotations);
        anchor(p->annotations);
        // A sampler state is either a reference, allowed for Texture alone and resolved later in
        // build, or a list of integer values. Programs are refused here.
        for (const StateAssignment& s : d.samplerStates) {
            auto state = std::make_unique<CgStateAssignmentObject>();
            state->state = s;
            if (!s.isReference) {
                if (s.isCompile)
                    throw CgCompileError(s.file, s.line, "programs cannot be assigned in a sampler_state");
                state->values = stateValues(s);
            } else if (!sameName(s.name, "Texture")) {
                throw CgCompileError(s.file, s.line, "state '" + s.name + "' does not take a texture");
            }
            p->samplerStates.push_back(std::move(state));
        }
        m_effect.parameters.push_back(std::move(p));
    }

    // The reference must match the parameter's name exactly, including case, and only a single
    // texture will do; an array of textures counts as not found. The pointer stays good because
    // the parameters are heap objects.
    CgParameterObject* findTexture(const StateAssignment& s)
    {
        for (auto& p : m_effect.parameters)
            if (p->name == s.reference && p->type.base == BASE_TEXTURE && !p->type.isArray())
                return p.get();
        throw CgCompileError(s.file, s.line, "'" + s.reference + "' is not a texture");
    }

    void technique(const Technique& t)
    {
        auto technique = std::make_unique<CgTechniqueObject>();
        technique->list = &m_effect.techniques;
        technique->index = m_effect.techniques.size();
        technique->name = t.name;
        // The unique_ptr is empty after the move, so the passes are added through this plain
        // pointer. It also gives each pass the final address of its list.
        CgTechniqueObject* raw = technique.get();
        m_effect.techniques.push_back(std::move(technique));
        for (const Pass& p : t.passes) {
            auto pass = std::make_unique<CgPassObject>();
            pass->list = &raw->passes;
            pass->index = raw->passes.size();
            pass->name = p.name;
            for (const StateAssignment& s : p.states)
                pass->states.push_back(state(s));
            raw->passes.push_back(std::move(pass));
        }
    }

    // Sorts a state of a pass into one of three kinds: a program, which must be a compile
    // expression; a reference, kept without values; or integer values. A compile expression on any
    // other state is an error.
    std::unique_ptr<CgStateAssignmentObject> state(const StateAssignment& s)
    {
        auto state = std::make_unique<CgStateAssignmentObject>();
        state->state = s;
        // An empty name means that the state does not take a program.
        std::string program = programStateName(s.name);
        if (!program.empty()) {
            if (!s.isCompile)
                throw CgCompileError(s.file, s.line, "state '" + s.name + "' needs 'compile profile entry()'");
            // The kind of state picks the profile: GLSLV for the vertex program, GLSLF for any
            // other program state.
            state->program = compile(s, program == "VertexProgram" ? CG_PROFILE_GLSLV : CG_PROFILE_GLSLF);
        } else if (s.isCompile) {
            throw CgCompileError(s.file, s.line, "state '" + s.name + "' does not take a program");
        } else if (s.isReference) {
            // Texture[n] = <name> and the like: accepted, not used.
        } else {
            state->values = stateValues(s);
        }
        return state;
    }

    // Translates one entry point out of the whole effect text. Each use gets a program of its own,
    // even when two passes name the same entry.
    CgProgramObject* compile(const StateAssignment& s, CGprofile profile)
    {
        CGprogram program = cgMakeProgram(m_context, m_text, profile, s.entry);
        if (!program)
            throw Failed();
        // Linked to the effect at once, so that a later failure finds this program in the list and
        // destroys it with the rest.
        program->effect = &m_effect;
        m_effect.programs.push_back(program);
        return program;
    }

public:
    // The listing is already written: a program of a pass did not translate.
    struct Failed
    {
    };

private:
    CGcontext m_context;
    CgEffectObject& m_effect;
    // Held by reference, so the text must outlive the builder. It is the complete effect source,
    // from which every program is made.
    const std::string& m_text;
};

// Calls `visit` on every object of the effect that has a handle, so that they
// are registered together once the effect is complete, and forgotten together.
void eachObject(CgEffectObject& effect, void (*visit)(const void*))
{
    // Programs and the effect itself are not visited; callers handle those separately. A new kind
    // of object with a handle has to be added here, or its handle is never registered.
    for (auto& a : effect.annotations)
        visit(a.get());
    for (auto& p : effect.parameters) {
        visit(p.get());
        for (auto& a : p->annotations)
            visit(a.get());
        for (auto& s : p->samplerStates)
            visit(s.get());
    }
    for (auto& t : effect.techniques) {
        visit(t.get());
        for (auto& p : t->passes) {
            visit(p.get());
            for (auto& s : p->states)
                visit(s.get());
        }
    }
}

// Guards the getters before they read through a handle. Null and unknown handles both set the
// given error and yield false.
template <class T>
bool alive(T* handle, CGerror error)
{
    if (handle && cgIsAlive(handle))
        return true;
    cgSetError(error);
    return false;
}

// Steps by position in the owner's list: from index 2 of 3 items, next is 3 and the result is
// null. This needs index to match the position and list to point at where the items really sit.
template <class T>
T* nextOf(T* item)
{
    size_t next = item->index + 1;
    return next < item->list->size() ? (*item->list)[next].get() : nullptr;
}

} // namespace

// Makes an effect in two stages, parsing and then building, and publishes its handles only when
// both succeed. Failure returns null with an error set, and compiler failures also leave a listing
// in the context.
CGeffect cgCreateEffect(CGcontext context, const char* text, const char** args)
{
    if (!cgValidContext(context))
        return nullptr;
    if (!text) {
        cgSetError(CG_INVALID_POINTER_ERROR);
        return nullptr;
    }
    // Cleared before any work, so a listing found afterwards belongs to this call.
    context->listing.clear();
    // No compiler option is supported; the first one given ends the call.
    if (args && args[0]) {
        context->listing = std::string("(0) : error: compiler option '") + args[0] + "' is not supported\n";
        cgSetError(CG_COMPILER_ERROR);
        return nullptr;
    }
    auto effect = std::make_unique<CgEffectObject>();
    effect->context = context;
    std::string source(text);
    // Declared outside the try block because the handler needs its file names to turn the error's
    // file number into a name.
    CgPreprocessor preprocessor(cgIncludeResolver(context));
    try {
        TranslationUnit unit = parseCg(preprocessor.run(source));
        EffectBuilder(context, *effect, source).build(unit);
    } catch (const CgCompileError& error) {
        const auto& names = preprocessor.getFileNames();
        std::string file = error.getFile() > 0 && static_cast<size_t>(error.getFile()) < names.size()
                               ? names[static_cast<size_t>(error.getFile())]
                               : "";
        context->listing = file + "(" + std::to_string(error.getLine()) + ") : error: " + error.getText() + "\n";
        cgSetError(CG_COMPILER_ERROR);
        // The programs of earlier passes go first. The loop ends only because cgDestroyProgram
        // takes the program out of this list; the unique_ptr then frees the other objects.
        while (!effect->programs.empty())
            cgDestroyProgram(effect->programs.back());
        return nullptr;
    } catch (const EffectBuilder::Failed&) {
        // The listing is saved around the clean-up and put back, so the translation error is still
        // what the caller reads, whatever destroying the programs does to it.
        std::string listing = context->listing;
        while (!effect->programs.empty())
            cgDestroyProgram(effect->programs.back());
        context->listing = listing;
        cgSetError(CG_COMPILER_ERROR);
        return nullptr;
    }
    // From here the effect belongs to the context's user and lives until cgDestroyEffect. No
    // handle was registered earlier, so the failure paths have none to forget.
    CGeffect handle = effect.release();
    eachObject(*handle, cgRegisterObject);
    cgRegisterObject(handle);
    context->effects.push_back(handle);
    return handle;
}

void cgDestroyEffect(CGeffect effect)
{
    if (!cgValidEffect(effect))
        return;
    // Programs are destroyed while the effect they point to still exists. The handles are
    // forgotten before the delete, since eachObject walks the objects themselves.
    while (!effect->programs.empty())
        cgDestroyProgram(effect->programs.back());
    auto& list = effect->context->effects;
    list.erase(std::remove(list.begin(), list.end(), effect), list.end());
    eachObject(*effect, cgForgetObject);
    cgForgetObject(effect);
    delete effect;
}

// A plain question: a null or dead handle gives CG_FALSE and sets no error here.
CGbool cgIsEffect(CGeffect effect)
{
    return effect && cgIsAlive(effect) ? CG_TRUE : CG_FALSE;
}

CGannotation cgGetFirstEffectAnnotation(CGeffect effect)
{
    if (!cgValidEffect(effect) || effect->annotations.empty())
        return nullptr;
    return effect->annotations.front().get();
}

CGannotation cgGetNextAnnotation(CGannotation annotation)
{
    // Serves effect and parameter annotations alike, because each annotation points to the list of
    // its own owner.
    return alive(annotation, CG_INVALID_PARAMETER_ERROR) ? nextOf(annotation) : nullptr;
}

CGparameter cgGetFirstEffectParameter(CGeffect effect)
{
    if (!cgValidEffect(effect) || effect->parameters.empty())
        return nullptr;
    return effect->parameters.front().get();
}

CGparameter cgGetNamedEffectParameter(CGeffect effect, const char* name)
{
    // Effect parameters are matched with regard to case, unlike state names. A missing name gives
    // null without an error from this function.
    if (!cgValidEffect(effect) || !name)
        return nullptr;
    for (auto& p : effect->parameters)
        if (p->name == name)
            return p.get();
    return nullptr;
}

CGtechnique cgGetFirstTechnique(CGeffect effect)
{
    if (!cgValidEffect(effect) || effect->techniques.empty())
        return nullptr;
    return effect->techniques.front().get();
}

CGtechnique cgGetNextTechnique(CGtechnique technique)
{
    return alive(technique, CG_INVALID_PARAMETER_ERROR) ? nextOf(technique) : nullptr;
}

const char* cgGetTechniqueName(CGtechnique technique)
{
    // The text belongs to the technique and is gone once the effect is destroyed.
    return alive(technique, CG_INVALID_PARAMETER_ERROR) ? technique->name.c_str() : nullptr;
}

CGpass cgGetFirstPass(CGtechnique technique)
{
    if (!alive(technique, CG_INVALID_PARAMETER_ERROR) || technique->passes.empty())
        return nullptr;
    return technique->passes.front().get();
}

CGpass cgGetNextPass(CGpass pass)
{
    return alive(pass, CG_INVALID_PARAMETER_ERROR) ? nextOf(pass) : nullptr;
}

const char* cgGetPassName(CGpass pass)
{
    return alive(pass, CG_INVALID_PARAMETER_ERROR) ? pass->name.c_str() : nullptr;
}

CGstateassignment cgGetNamedStateAssignment(CGpass pass, const char* name)
{
    if (!alive(pass, CG_INVALID_PARAMETER_ERROR) || !name)
        return nullptr;
    // Program states are compared by the name programStateName gives, so different spellings of
    // one program state find each other. Other states are compared by their own name without
    // regard to case; the first match wins.
    std::string wanted = programStateName(name);
    for (auto& s : pass->states) {
        bool same = wanted.empty() ? sameName(s->state.name, name) : programStateName(s->state.name) == wanted;
        if (same)
            return s.get();
    }
    return nullptr;
}

CGprogram cgGetProgramStateAssignmentValue(CGstateassignment assignment)
{
    if (!alive(assignment, CG_INVALID_STATE_ASSIGNMENT_HANDLE_ERROR))
        return nullptr;
    // Null for a state that holds values or a reference instead of a program.
    return assignment->program;
}

const int* cgGetIntStateAssignmentValues(CGstateassignment assignment, int* count)
{
    // The count is zeroed before the handle is checked, so it is defined on every path. The
    // returned array belongs to the assignment; states without values give null and 0.
    if (count)
        *count = 0;
    if (!alive(assignment, CG_INVALID_STATE_ASSIGNMENT_HANDLE_ERROR))
        return nullptr;
    if (count)
        *count = static_cast<int>(assignment->values.size());
    return assignment->values.empty() ? nullptr : assignment->values.data();
}

CGstateassignment cgGetNamedSamplerStateAssignment(CGparameter parameter, const char* name)
{
    if (!cgValidParameter(parameter) || !name)
        return nullptr;
    for (auto& s : parameter->samplerStates)
        if (sameName(s->state.name, name))
            return s.get();
    return nullptr;
}

CGparameter cgGetTextureStateAssignmentValue(CGstateassignment assignment)
{
    if (!alive(assignment, CG_INVALID_STATE_ASSIGNMENT_HANDLE_ERROR))
        return nullptr;
    // Set by build for references in a sampler_state, null for other assignments.
    return assignment->texture;
}

CGannotation cgGetNamedParameterAnnotation(CGparameter parameter, const char* name)
{
    if (!cgValidParameter(parameter) || !name)
        return nullptr;
    // Annotation names are compared with regard to case.
    for (auto& a : parameter->annotations)
        if (a->annotation.name == name)
            return a.get();
    return nullptr;
}

CGannotation cgGetFirstParameterAnnotation(CGparameter parameter)
{
    if (!cgValidParameter(parameter) || parameter->annotations.empty())
        return nullptr;
    return parameter->annotations.front().get();
}

const char* cgGetAnnotationName(CGannotation annotation)
{
    return alive(annotation, CG_INVALID_PARAMETER_ERROR) ? annotation->annotation.name.c_str() : nullptr;
}

// Computes the type code from the first code of its family, which needs consecutive codes there. A
// vector of size 3 is CG_FLOAT + 2. Matrices run row by row from 2x2: 3x4 gives (3 - 2) * 3 + (4 -
// 2) = 5 after CG_FLOAT2x2.
CGtype cgGetAnnotationType(CGannotation annotation)
{
    if (!alive(annotation, CG_INVALID_PARAMETER_ERROR))
        return CG_UNKNOWN_TYPE;
    const Type& t = annotation->annotation.type;
    switch (t.base) {
    case BASE_STRING: return CG_STRING;
    case BASE_INT: return CG_INT + t.size - 1;
    case BASE_BOOL: return CG_BOOL + t.size - 1;
    case BASE_FLOAT: return t.isMatrix() ? CG_FLOAT2x2 + (t.rows - 2) * 3 + (t.cols - 2) : CG_FLOAT + t.size - 1;
    default: return CG_UNKNOWN_TYPE;
    }
}

const char* cgGetStringAnnotationValue(CGannotation annotation)
{
    if (!alive(annotation, CG_INVALID_PARAMETER_ERROR))
        return nullptr;
    // Asking a number for its string is an error, not a conversion.
    if (annotation->annotation.type.base != BASE_STRING) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return nullptr;
    }
    return annotation->annotation.value.c_str();
}

} // namespace quarn::cg
