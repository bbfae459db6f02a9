/*
 * Turns a parsed Cg translation unit into GLSL 1.20 text for one entry point and one stage,
 * together with the uniforms and generic attributes the program uses. emitGlsl creates an Emitter
 * and calls run() once, which finds the functions the entry point reaches, writes the declarations
 * in source order and then adds a main() that moves inputs and outputs between the GLSL built-ins
 * and the entry point. Expressions are translated bottom up into pairs of GLSL text and Cg type,
 * and convert() bridges types that differ by writing GLSL constructors and swizzles. While the
 * body is written, scopes, uniforms, attributes and helper functions are collected in the Emitter,
 * so the head of the program is put together last. Whatever cannot be translated ends the run with
 * a CgCompileError.
 */
#include "quarn/modules/cg/cgglslemitter.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "quarn/modules/cg/cgcompileerror.h"

namespace quarn::cg {

namespace {

// Words a user name may not take in GLSL: keywords, reserved words and the
// built-in functions the translation writes.
const std::set<std::string>& reservedWords()
{
    static const std::set<std::string> words = {
        "attribute", "const", "uniform", "varying", "centroid", "break", "continue", "do", "for", "while",
        "if", "else", "in", "out", "inout", "float", "int", "void", "bool", "true", "false", "invariant",
        "discard", "return", "mat2", "mat3", "mat4", "mat2x2", "mat2x3", "mat2x4", "mat3x2", "mat3x3",
        "mat3x4", "mat4x2", "mat4x3", "mat4x4", "vec2", "vec3", "vec4", "ivec2", "ivec3", "ivec4", "bvec2",
        "bvec3", "bvec4", "sampler1D", "sampler2D", "sampler3D", "samplerCube", "sampler1DShadow",
        "sampler2DShadow", "struct", "asm", "class", "union", "enum", "typedef", "template", "this",
        "packed", "goto", "switch", "default", "inline", "noinline", "volatile", "public", "static",
        "extern", "external", "interface", "long", "short", "double", "half", "fixed", "unsigned", "lowp",
        "mediump", "highp", "precision", "input", "output", "hvec2", "hvec3", "hvec4", "dvec2", "dvec3",
        "dvec4", "fvec2", "fvec3", "fvec4", "sampler2DRect", "sampler3DRect", "sampler2DRectShadow",
        "sizeof", "cast", "namespace", "using", "main", "texture1D", "texture2D", "texture2DProj",
        "texture3D", "textureCube", "mix", "fract", "inversesqrt", "dFdx", "dFdy", "atan", "clamp",
        "matrixCompMult", "lessThan", "lessThanEqual", "greaterThan", "greaterThanEqual", "equal",
        "notEqual", "not", "any", "all", "floor", "abs", "sign", "transpose", "dot", "length", "flat",
        "smooth", "layout", "sample", "patch", "common", "partition", "active", "filter", "superp",
        "texture", "subroutine", "noperspective", "resource"};
    return words;
}

// Declarations and uses both pass through here, so they agree without a table of renamed names.
// "mix" becomes "cgu_mix" and "color" stays. A name that starts with "cgu_" already is prefixed
// again, so a user's "cgu_mix" becomes "cgu_cgu_mix" and does not meet the renamed "mix". The
// "cg_" prefix is kept for names the emitter makes up, such as cg_entry.
std::string glslName(const std::string& name)
{
    if (reservedWords().count(name) || name.rfind("gl_", 0) == 0 || name.rfind("cg_", 0) == 0 ||
        name.rfind("cgu_", 0) == 0 || name.find("__") != std::string::npos)
        return "cgu_" + name;
    return name;
}

Type scalarOf(BaseType base)
{
    Type t;
    t.base = base;
    return t;
}

Type vectorOf(BaseType base, int size)
{
    Type t;
    t.base = base;
    t.size = size;
    return t;
}

// The Cg spelling of a type, for error messages; glslTypeName gives the one for the program. A
// float matrix of 3 rows and 4 columns reads "float3x4", an array of two float4 reads "float4[2]".
std::string typeText(const Type& t)
{
    std::string s;
    switch (t.base) {
    case BASE_VOID: s = "void"; break;
    case BASE_FLOAT: s = "float"; break;
    case BASE_INT: s = "int"; break;
    case BASE_BOOL: s = "bool"; break;
    case BASE_SAMPLER1D: s = "sampler1D"; break;
    case BASE_SAMPLER2D: s = "sampler2D"; break;
    case BASE_SAMPLER3D: s = "sampler3D"; break;
    case BASE_SAMPLERCUBE: s = "samplerCUBE"; break;
    case BASE_SAMPLER: s = "sampler"; break;
    case BASE_TEXTURE: s = "texture"; break;
    case BASE_STRING: s = "string"; break;
    case BASE_STRUCT: s = t.structName; break;
    }
    if (t.isMatrix())
        s += std::to_string(t.rows) + "x" + std::to_string(t.cols);
    else if (t.size > 1)
        s += std::to_string(t.size);
    if (t.isArray())
        s += "[" + std::to_string(t.arraySize) + "]";
    return s;
}

// A translated expression: its GLSL text and its Cg type.
struct Value
{
    // Operators come wrapped in parentheses, so the text can be placed inside a larger expression
    // without changing how it groups.
    std::string code;
    Type type;
};

// The GLSL variable or expression a semantic stands for, with the type it has in GLSL. loadInput
// and storeOutput compare that type with the one the Cg program declared and pad, cut or convert.
struct Builtin
{
    std::string code;
    Type type;
};

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The number behind a semantic's prefix: "TEXCOORD3" with prefix "TEXCOORD" gives 3, the bare
// prefix gives 0, and anything else gives -1. The comparison minds case, so callers pass the
// semantic through upper() first.
int semanticIndex(const std::string& semantic, const std::string& prefix)
{
    if (semantic.compare(0, prefix.size(), prefix) != 0)
        return -1;
    std::string digits = semantic.substr(prefix.size());
    if (digits.empty())
        return 0;
    // Two digits at most keep std::stoi in range. The digit test also turns away longer words that
    // begin with the prefix: "TEXCOORD3" against "TEX" leaves "COORD3" and gives -1.
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return -1;
    return std::stoi(digits);
}

// One object serves one run(): the result is moved out at the end, and scopes, helpers and
// uniforms are not reset. The unit and the set of shadow samplers are held by reference, so both
// must outlive the run.
class Emitter
{
public:
    Emitter(const TranslationUnit& unit, CgStage stage, const std::set<std::string>& shadowSamplers)
        : m_unit(unit), m_stage(stage), m_shadowRequested(shadowSamplers)
    {
    }

    Translation run(const std::string& entryName)
    {
        const Function* entry = nullptr;
        // A prototype does not count, because a body is needed. Among several definitions of the
        // name the last one is taken.
        for (const Function& f : m_unit.functions)
            if (f.name == entryName && f.body)
                entry = &f;
        if (!entry)
            throw CgCompileError(0, 0, "entry point '" + entryName + "' not found");
        if (entry->returnType.isArray())
            fail(*entry, "the entry point cannot return an array");
        m_entry = entry;
        findReachable(*entry);

        // The bottom scope holds globals and the entry point's uniform parameters.
        // uniformSampler() and isShadowedOnlyByGlobals() rely on it being the first element.
        m_scopes.emplace_back();
        // The body goes to its own stream because translating it is what fills the attribute list
        // and the helper set, and both have to stand in front of it in the final text.
        std::ostringstream body;
        // Items keep their source order, so a declaration still precedes its uses. Functions are
        // filtered by reachability; structs and globals are written whether used or not.
        for (const TranslationUnit::Item& item : m_unit.items) {
            if (item.kind == TranslationUnit::ITEM_STRUCT)
                body << structText(m_unit.structs[item.index]);
            else if (item.kind == TranslationUnit::ITEM_VARIABLE)
                body << globalText(m_unit.globals[item.index]);
            else if (m_reachable.count(&m_unit.functions[item.index]))
                body << functionText(m_unit.functions[item.index]);
        }
        // Follows the functions because main() calls cg_entry, and has to run before the head is
        // written because input semantics can add attributes.
        body << mainText();
        // Waits until the functions are written: the uniform parameters of the entry point join
        // the uniform list only in functionText().
        assignTextureUnits();
        // uniformText() has refused requested uniforms of a wrong type by now. What is left here
        // are names that never came up as a uniform, such as a misspelt one.
        for (const std::string& name : m_shadowRequested)
            if (!m_shadowSamplers.count(name))
                throw CgCompileError(0, 0, "shadow sampler '" + name + "' is not a uniform 2D sampler of the program");

        std::ostringstream out;
        // GLSL wants the version directive before any other code.
        out << "#version 120\n";
        for (const AttributeBinding& a : m_result.attributes)
            out << "attribute vec4 " << a.glslName << ";\n";
        // The helpers use built-in types only, so they can stand before the structs of the
        // program.
        for (const std::string& helper : m_helpers)
            out << helper;
        out << body.str();
        m_result.glsl = out.str();
        return std::move(m_result);
    }

private:
    // Works for any syntax node with a file and a line. Being noreturn, it can end a function that
    // returns a value, with no return statement after it.
    template <class Node>
    [[noreturn]] void fail(const Node& at, const std::string& message) const
    {
        throw CgCompileError(at.file, at.line, message);
    }

    // ---- reachability: only what the entry point calls is written
    // GLSL has no recursion, so a call back into a function being visited is refused.
    void findReachable(const Function& f)
    {
        // The path is tracked by name, so a call to another overload of a function being visited
        // counts as recursion too. The test comes before the reachable test below; a call back
        // would otherwise end there quietly, since the function is already marked.
        if (m_visiting.count(f.name))
            fail(f, "recursive function '" + f.name + "' is not supported");
        // A function called from several places is walked once.
        if (!m_reachable.insert(&f).second)
            return;
        m_visiting.insert(f.name);
        // Held as std::function because the lambda calls itself for the arguments.
        std::function<void(const Expr&)> visitExpr = [&](const Expr& e) {
            // Argument types are not known yet, so each overload with the called name is taken as
            // reached; userCall() picks one later.
            if (e.kind == Expr::CALL)
                for (const Function& g : m_unit.functions)
                    if (g.name == e.text)
                        findReachable(g);
            for (const ExprPtr& a : e.args)
                visitExpr(*a);
        };
        std::function<void(const Stmt&)> visitStmt = [&](const Stmt& s) {
            for (const StmtPtr& b : s.body)
                visitStmt(*b);
            for (const VarDecl& d : s.decls)
                if (d.init)
                    visitExpr(*d.init);
            // Which of these pointers are set depends on the kind of statement, so null ones are
            // passed over.
            for (const Expr* e : {s.expr.get(), s.step.get()})
                if (e)
                    visitExpr(*e);
            for (const Stmt* c : {s.init.get(), s.then.get(), s.otherwise.get()})
                if (c)
                    visitStmt(*c);
        };
        if (f.body)
            visitStmt(*f.body);
        // Has to happen before the loop below, which visits functions of the same name and would
        // have them refused as recursion.
        m_visiting.erase(f.name);
        // A definition after a reached prototype is reached as well.
        for (const Function& g : m_unit.functions)
            if (g.name == f.name && &g != &f && g.body && !m_reachable.count(&g))
                findReachable(g);
    }

    // ---- types
    void declare(const std::string& name, const Type& type) { m_scopes.back()[name] = type; }
    const Type* lookup(const std::string& name) const
    {
        // Goes from the innermost scope outwards, so a local hides a global of its name. An
        // unknown name gives null.
        for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s) {
            auto found = s->find(name);
            if (found != s->end())
                return &found->second;
        }
        return nullptr;
    }

    std::string declText(const Type& t, const std::string& name, const Expr* at)
    {
        std::string s = glslTypeOrFail(t.element(), at) + " " + glslName(name);
        if (t.isArray())
            s += "[" + std::to_string(t.arraySize) + "]";
        return s;
    }

    std::string glslTypeOrFail(const Type& t, const Expr* at) const
    {
        // glslTypeName would answer "texture" or "string" for these, which are no GLSL types, so
        // they are stopped here.
        if (t.base == BASE_TEXTURE || t.base == BASE_STRING) {
            if (at)
                fail(*at, "'" + typeText(t) + "' values are not supported in programs");
            throw CgCompileError(0, 0, "'" + typeText(t) + "' values are not supported in programs");
        }
        return glslTypeName(t);
    }

    // ---- structs and globals
    std::string structText(const StructDecl& s)
    {
        std::ostringstream out;
        out << "struct " << glslName(s.name) << " {\n";
        // Member names go through declText() and so through glslName(), the same renaming member()
        // applies where a field is read.
        for (const VarDecl& f : s.fields) {
            if (f.type.isSampler() || f.type.base == BASE_TEXTURE || f.type.base == BASE_STRING)
                fail(f, "struct member '" + f.name + "' of type '" + typeText(f.type) + "' is not supported");
            out << "    " << declText(f.type, f.name, nullptr) << ";\n";
        }
        out << "};\n";
        return out.str();
    }

    bool isUniformGlobal(const VarDecl& d) const
    {
        // A plain global is a uniform, and so is a const one without a value. "static float k" and
        // "const float k = 2" are not.
        return !d.isStatic && !(d.isConst && d.init);
    }

    std::string globalText(const VarDecl& d)
    {
        if (d.type.base == BASE_TEXTURE || d.type.base == BASE_STRING)
            return "";  // effect-only values: they reach programs through samplers and annotations
        if (d.isIn || d.isOut)
            fail(d, "global '" + d.name + "' cannot be in or out");
        declare(d.name, d.type);
        if (isUniformGlobal(d)) {
            addUniform(d);
            // uniformDefault() writes into the last entry of the uniform list, so it must follow
            // addUniform() directly. A sampler's initial value is not a number and is passed over.
            if (d.init && !d.type.isSampler())
                uniformDefault(d);
            // The declaration carries no initial value; that travels in the uniform's defaults.
            return uniformText(d);
        }
        if (d.type.isSampler())
            fail(d, "sampler '" + d.name + "' must be a uniform");
        // Static and constant globals stay ordinary GLSL globals with their value in the text. The
        // word static is dropped, since GLSL lacks it.
        std::string text = (d.isConst ? "const " : "") + declText(d.type, d.name, nullptr);
        if (d.init)
            text += " = " + initText(*d.init, d.type);
        return text + ";\n";
    }

    // The initial value of a uniform is the runtime's to upload, so it must
    // be made of constants: numbers, their negation, constructors and lists.
    void uniformDefault(const VarDecl& d)
    {
        if (d.type.base == BASE_STRUCT)
            fail(d, "uniform '" + d.name + "' of struct type cannot have an initial value");
        std::vector<float> values;
        constants(*d.init, values);
        int wanted = d.type.components() * std::max(1, d.type.arraySize);
        // A single number is spread over a vector or matrix: "float4 c = 1" stores four ones.
        // Arrays have to be given in full.
        if (values.size() == 1 && wanted > 1 && !d.type.isArray())
            values.assign(static_cast<size_t>(wanted), values[0]);
        if (static_cast<int>(values.size()) != wanted)
            fail(d, "wrong number of values for uniform '" + d.name + "'");
        // The type is no struct here, so addUniform() appended exactly one entry and the last one
        // is this uniform.
        m_result.uniforms.back().defaults = values;
    }

    void constants(const Expr& e, std::vector<float>& out)
    {
        // Checked at each node, so a huge nested list is stopped while it is being read.
        if (out.size() > 65536)
            fail(e, "initial value too large");
        switch (e.kind) {
        case Expr::LITERAL:
            // true and false arrive as identifier tokens and are stored as 1 and 0.
            out.push_back(e.literalKind == TOKEN_IDENTIFIER ? (e.text == "true" ? 1.0f : 0.0f)
                                                            : static_cast<float>(std::strtod(e.text.c_str(), nullptr)));
            // Integers are read again with base 0, so hexadecimal and octal count: "010" was 10
            // for strtod and becomes 8.
            if (e.literalKind == TOKEN_INT)
                out.back() = static_cast<float>(std::strtoll(e.text.c_str(), nullptr, 0));
            return;
        case Expr::UNARY:
            if (e.text == "-" || e.text == "+") {
                // Remembers where the operand's values begin, so the minus reaches those alone: in
                // float3(1, -float2(2, 3)) the start is 1 and the list ends as 1, -2, -3.
                size_t at = out.size();
                constants(*e.args[0], out);
                if (e.text == "-")
                    for (size_t i = at; i < out.size(); ++i)
                        out[i] = -out[i];
                return;
            }
            break;
        case Expr::INITLIST:
        case Expr::CONSTRUCT:
            // Arguments are simply appended in order. float4(1) therefore adds one value, and as
            // the whole initial value of a float4 it is spread to four by uniformDefault().
            for (const ExprPtr& a : e.args)
                constants(*a, out);
            return;
        default:
            break;
        }
        fail(e, "the initial value of a uniform must be constant");
    }

    std::string uniformText(const VarDecl& d)
    {
        if (!m_shadowRequested.count(d.name))
            return "uniform " + declText(d.type, d.name, nullptr) + ";\n";
        // A sampler of the bare type counts as a 2D sampler, as it does in glslTypeName() and
        // texture().
        if (d.type.base != BASE_SAMPLER2D && d.type.base != BASE_SAMPLER)
            fail(d, "'" + d.name + "' of type '" + typeText(d.type) + "' cannot be a shadow sampler");
        // Noted for run(), which compares it with the request, and for isShadowSampler(), which
        // steers the lookups.
        m_shadowSamplers.insert(d.name);
        return "uniform sampler2DShadow " + glslName(d.name) + ";\n";
    }

    // A uniform sampler named directly, not hidden by a local of its name.
    UniformInfo* uniformSampler(const Expr& e)
    {
        if (e.kind != Expr::NAME)
            return nullptr;
        // The innermost scope that knows the name decides. If that is not the bottom scope, the
        // name is a local or a parameter and there is no uniform to report, even when one of the
        // same name exists further out.
        for (auto s = m_scopes.rbegin(); s != m_scopes.rend(); ++s) {
            auto found = s->find(e.text);
            if (found == s->end())
                continue;
            if (&*s != &m_scopes.front() || !found->second.isSampler())
                return nullptr;
            // The result points into a vector, so it is good only until the next uniform is added.
            for (UniformInfo& u : m_result.uniforms)
                if (u.name == e.text)
                    return &u;
            return nullptr;
        }
        return nullptr;
    }

    bool isShadowSampler(const Expr& e)
    {
        return uniformSampler(e) && m_shadowSamplers.count(e.text);
    }

    void addUniform(const VarDecl& d)
    {
        if (d.type.isSampler() && d.type.isArray())
            fail(d, "sampler arrays are not supported");
        // The type is split up here, starting with the Cg name and its GLSL form side by side.
        addUniformLeaves(d.name, glslName(d.name), d.type, d.semantic, d, 0);
    }

    // Appends one entry per leaf, because OpenGL finds struct members by their full path. An array
    // of two structs named lights with a field pos gives "lights[0].pos" and "lights[1].pos". The
    // Cg path keeps the written names, while the GLSL path has each part passed through
    // glslName(). Arrays of plain types stay one entry.
    void addUniformLeaves(const std::string& name, const std::string& glsl, const Type& type,
                          const std::string& semantic, const VarDecl& at, int depth)
    {
        // Nested arrays of structs multiply quickly, so both the depth and the number of entries
        // are bounded.
        if (depth > 8 || m_result.uniforms.size() > 4096)
            fail(at, "uniform '" + name + "' is too large");
        if (type.base != BASE_STRUCT) {
            // No texture unit yet (-1), no defaults and no depth lookup seen; later steps fill
            // these in.
            m_result.uniforms.push_back({name, glsl, type, semantic, -1, {}, false});
            return;
        }
        const StructDecl* s = m_unit.findStruct(type.structName);
        int count = type.isArray() ? type.arraySize : 1;
        for (int i = 0; i < count; ++i) {
            std::string prefix = type.isArray() ? "[" + std::to_string(i) + "]" : "";
            // The semantic is the field's own; the one on the struct variable is not passed down.
            for (const VarDecl& f : s->fields)
                addUniformLeaves(name + prefix + "." + f.name, glsl + prefix + "." + glslName(f.name), f.type,
                                 f.semantic, at, depth + 1);
        }
    }

    // Samplers with a TEXUNITn semantic take unit n; the others take the free
    // units in declaration order. Only the units the texture state has exist.
    void assignTextureUnits()
    {
        // Two passes, so an unnumbered sampler cannot take a unit that a later one asks for. With
        // a, b : TEXUNIT0 and c in this order, b gets 0 first, then a gets 1 and c gets 2.
        bool used[CG_TEXTURE_UNITS] = {};
        for (UniformInfo& u : m_result.uniforms) {
            if (!u.type.isSampler())
                continue;
            // A bare TEXUNIT means unit 0. Any other semantic gives -1 and leaves the sampler to
            // the second pass.
            int unit = semanticIndex(upper(u.semantic), "TEXUNIT");
            if (unit < 0)
                continue;
            // semanticIndex() lets numbers up to 99 through, so the range is checked before the
            // unit indexes the array.
            if (unit >= CG_TEXTURE_UNITS)
                throw CgCompileError(0, 0, "sampler '" + u.name + "': texture unit " + std::to_string(unit) +
                                               " is out of range (0 to " + std::to_string(CG_TEXTURE_UNITS - 1) + ")");
            if (used[unit])
                throw CgCompileError(0, 0, "sampler '" + u.name + "': texture unit " + std::to_string(unit) +
                                               " is already taken");
            used[unit] = true;
            u.textureUnit = unit;
        }
        for (UniformInfo& u : m_result.uniforms) {
            if (!u.type.isSampler() || u.textureUnit >= 0)
                continue;
            int unit = 0;
            // Takes the lowest free unit; running off the end means none is left.
            while (unit < CG_TEXTURE_UNITS && used[unit])
                ++unit;
            if (unit == CG_TEXTURE_UNITS)
                throw CgCompileError(0, 0, "sampler '" + u.name + "': no free texture unit");
            used[unit] = true;
            u.textureUnit = unit;
        }
    }

    // ---- functions
    std::string paramText(const VarDecl& p)
    {
        // An input parameter gets no qualifier, since "in" is what GLSL assumes.
        std::string q = p.isIn && p.isOut ? "inout " : p.isOut ? "out " : "";
        // GLSL allows const on input parameters only, so it is dropped when the parameter is also
        // an output.
        if (p.isConst && !p.isOut)
            q = "const " + q;
        return q + declText(p.type, p.name, nullptr);
    }

    // Writes a prototype or a definition. For the entry point, the uniform parameters leave the
    // parameter list and become global uniforms written ahead of the function, which is why the
    // head is put together after the parameters have been read.
    std::string functionText(const Function& f)
    {
        bool isEntry = &f == m_entry;
        std::ostringstream out;
        if (f.returnType.base == BASE_TEXTURE || f.returnType.base == BASE_STRING || f.returnType.isSampler())
            fail(f, "function '" + f.name + "' cannot return '" + typeText(f.returnType) + "'");
        // This scope holds the parameters; the body's block opens another one above it.
        m_scopes.emplace_back();
        std::vector<std::string> params;
        for (const VarDecl& p : f.params) {
            if (p.type.base == BASE_TEXTURE || p.type.base == BASE_STRING)
                fail(p, "parameter '" + p.name + "' of type '" + typeText(p.type) + "' is not supported");
            if (isEntry && p.isUniform) {
                if (p.isOut)
                    fail(p, "uniform parameter '" + p.name + "' cannot be out");
                // Both would be one GLSL global, so a clash is refused. It is tested before
                // addUniform(), after which the parameter would find itself.
                if (lookupGlobalUniform(p.name))
                    fail(p, "uniform parameter '" + p.name + "' hides a global of the same name");
                addUniform(p);
                out << uniformText(p);
                // Goes into the bottom scope, not the function's, so that uniformSampler()
                // recognises it as a uniform.
                m_scopes.front()[p.name] = p.type;
                continue;
            }
            if (p.type.isSampler() && p.isOut)
                fail(p, "sampler parameter '" + p.name + "' cannot be out");
            declare(p.name, p.type);
            params.push_back(paramText(p));
        }
        // The fixed name is what main() calls. It cannot meet a user's function, because
        // glslName() prefixes names starting with "cg_", and it also lets the entry point itself
        // be called main.
        std::string name = isEntry ? "cg_entry" : glslName(f.name);
        out << glslTypeOrFail(f.returnType, nullptr) << " " << name << "(";
        for (size_t i = 0; i < params.size(); ++i)
            out << (i ? ", " : "") << params[i];
        out << ")";
        // Prototypes are kept, so a function may be called above its definition.
        if (!f.body) {
            out << ";\n";
        } else {
            // Return statements look here for the type to convert to.
            m_function = &f;
            out << "\n" << statementText(*f.body, 0);
            m_function = nullptr;
        }
        m_scopes.pop_back();
        return out.str();
    }

    bool lookupGlobalUniform(const std::string& name) const
    {
        // Struct uniforms are stored by leaf, so "light" also has to match "light.pos" and
        // "light[0].pos".
        for (const UniformInfo& u : m_result.uniforms)
            if (u.name == name || u.name.rfind(name + ".", 0) == 0 || u.name.rfind(name + "[", 0) == 0)
                return true;
        return false;
    }

    // ---- statements
    static std::string indent(int depth) { return std::string(static_cast<size_t>(depth) * 4, ' '); }

    // Returns whole lines, indented and ended with a line break. The order of the calls matters:
    // translating a statement also declares its variables, so later statements see them.
    std::string statementText(const Stmt& s, int depth)
    {
        std::string pad = indent(depth);
        switch (s.kind) {
        case Stmt::BLOCK: {
            m_scopes.emplace_back();
            std::string text = pad + "{\n";
            for (const StmtPtr& b : s.body)
                text += statementText(*b, depth + 1);
            m_scopes.pop_back();
            return text + pad + "}\n";
        }
        case Stmt::DECL:
            return pad + declarationText(s) + ";\n";
        case Stmt::EXPR:
            return pad + withoutOuterParentheses(expression(*s.expr).code) + ";\n";
        case Stmt::IF: {
            std::string text = pad + "if (" + condition(*s.expr) + ")\n" + nested(*s.then, depth);
            // Both branches go through nested(), which gives each its own scope.
            if (s.otherwise)
                text += pad + "else\n" + nested(*s.otherwise, depth);
            return text;
        }
        case Stmt::FOR: {
            // The loop variable lives in a scope of its own and ends with the loop. The first part
            // is translated before the condition, the step and the body, because these use the
            // variable it declares.
            m_scopes.emplace_back();
            std::string init;
            if (s.init)
                init = s.init->kind == Stmt::DECL ? declarationText(*s.init) : expression(*s.init->expr).code;
            // Missing parts stay empty, as in "for (; ; )", which GLSL accepts.
            std::string cond = s.expr ? condition(*s.expr) : "";
            std::string step = s.step ? withoutOuterParentheses(expression(*s.step).code) : "";
            std::string text = pad + "for (" + init + "; " + cond + "; " + step + ")\n" + nested(*s.then, depth);
            m_scopes.pop_back();
            return text;
        }
        case Stmt::WHILE:
            return pad + "while (" + condition(*s.expr) + ")\n" + nested(*s.then, depth);
        case Stmt::DO:
            return pad + "do\n" + nested(*s.then, depth) + pad + "while (" + condition(*s.expr) + ");\n";
        case Stmt::RETURN: {
            const Type& want = m_function->returnType;
            if (!s.expr) {
                if (want.base != BASE_VOID)
                    fail(s, "return needs a value");
                return pad + "return;\n";
            }
            if (want.base == BASE_VOID)
                fail(s, "a void function cannot return a value");
            // The value takes the function's type under the implicit rules: returning a float4
            // named c from a float3 function gives "return (c).xyz;".
            return pad + "return " + convert(expression(*s.expr), want, s) + ";\n";
        }
        case Stmt::BREAK:
            return pad + "break;\n";
        case Stmt::CONTINUE:
            return pad + "continue;\n";
        case Stmt::DISCARD:
            if (m_stage != STAGE_FRAGMENT)
                fail(s, "discard is only allowed in fragment programs");
            return pad + "discard;\n";
        case Stmt::EMPTY:
            return pad + ";\n";
        }
        return "";
    }

    // "(a = b)" reads better as "a = b" where nothing surrounds it.
    static std::string withoutOuterParentheses(const std::string& code)
    {
        if (code.size() < 2 || code.front() != '(' || code.back() != ')')
            return code;
        // "(a) + (b)" also begins and ends with parentheses, but its depth is back at 0 after the
        // third character, so it is returned unchanged. "((a) + b)" reaches 0 only at the last
        // character and loses the outer pair.
        int depth = 0;
        for (size_t i = 0; i < code.size(); ++i) {
            depth += code[i] == '(' ? 1 : code[i] == ')' ? -1 : 0;
            if (depth == 0 && i + 1 < code.size())
                return code;  // the first parenthesis closes before the end
        }
        return code.substr(1, code.size() - 2);
    }

    std::string nested(const Stmt& s, int depth)
    {
        // A block opens its scope itself and sits at the parent's indentation. A single statement
        // gets a scope here, so a declaration standing alone as a body does not leak out.
        if (s.kind == Stmt::BLOCK)
            return statementText(s, depth);
        m_scopes.emplace_back();
        std::string text = statementText(s, depth + 1);
        m_scopes.pop_back();
        return text;
    }

    // Writes the type again for each variable: "float a = 1, b;" becomes "float a = float(1);
    // float b". The last semicolon is left to the caller, because a for header and a statement end
    // differently.
    std::string declarationText(const Stmt& s)
    {
        std::string text;
        for (const VarDecl& d : s.decls) {
            if (d.type.isSampler() || d.type.base == BASE_TEXTURE || d.type.base == BASE_STRING)
                fail(d, "local variables of type '" + typeText(d.type) + "' are not supported");
            if (!text.empty())
                text += "; ";
            std::string init;
            if (d.init)
                init = " = " + initText(*d.init, d.type);
            else if (d.isConst)
                fail(d, "const '" + d.name + "' needs a value");
            // Declared after its initializer is read, as in C.
            declare(d.name, d.type);
            text += (d.isConst ? "const " : "") + declText(d.type, d.name, d.init.get()) + init;
        }
        return text;
    }

    std::string condition(const Expr& e) { return condition(expression(e), e); }

    // Takes a value already translated, so that '?:' can look at the condition's type first
    // without translating it a second time.
    std::string condition(const Value& v, const Expr& e)
    {
        // convert() would take the first component of a vector without complaint, so vectors are
        // refused before it is asked.
        if (!v.type.isScalar())
            fail(e, "condition must be a scalar, not '" + typeText(v.type) + "'");
        // Numbers are made bool explicitly, since GLSL does not do so itself: an int n becomes
        // "bool(n)".
        return withoutOuterParentheses(convert(v, scalarOf(BASE_BOOL), e));
    }

    // ---- initializers: expressions or { lists }
    std::string initText(const Expr& e, const Type& want)
    {
        if (e.kind != Expr::INITLIST)
            return convert(expression(e), want, e);
        // Written as a GLSL array constructor. The list {1, 2} for two floats gives
        // "float[2](float(1), float(2))", and a list that is too short or too long is an error.
        if (want.isArray()) {
            if (static_cast<int>(e.args.size()) != want.arraySize)
                fail(e, "wrong number of initializers for '" + typeText(want) + "'");
            std::string text = glslTypeName(want.element()) + "[" + std::to_string(want.arraySize) + "](";
            for (size_t i = 0; i < e.args.size(); ++i)
                text += (i ? ", " : "") + initText(*e.args[i], want.element());
            return text + ")";
        }
        // Members are filled in declaration order and none may be left out, because a GLSL struct
        // constructor takes them all.
        if (want.base == BASE_STRUCT) {
            const StructDecl* s = m_unit.findStruct(want.structName);
            if (e.args.size() != s->fields.size())
                fail(e, "wrong number of initializers for '" + want.structName + "'");
            std::string text = glslName(want.structName) + "(";
            for (size_t i = 0; i < e.args.size(); ++i)
                text += (i ? ", " : "") + initText(*e.args[i], s->fields[i].type);
            return text + ")";
        }
        if (want.isScalar()) {
            if (e.args.size() != 1)
                fail(e, "too many initializers for '" + typeText(want) + "'");
            return initText(*e.args[0], want);
        }
        if (!want.isNumeric())
            fail(e, "cannot initialize '" + typeText(want) + "' from a list");
        // Vectors and matrices: the scalars in order, row by row for matrices.
        std::vector<std::string> parts;
        // Counts scalars, not list entries, since an entry may itself be a vector.
        int count = 0;
        Type element = scalarOf(want.base);
        for (const ExprPtr& a : e.args) {
            // An inner list is one row of a matrix: {{1, 2}, {3, 4}} for a float2x2 gives
            // "mat2(vec2(float(1), float(2)), vec2(float(3), float(4)))" and a count of 4. The
            // GLSL constructor fills columns, and a GLSL column holds a Cg row here. For a plain
            // vector an inner list stands for one scalar.
            if (a->kind == Expr::INITLIST) {
                Type row = vectorOf(want.base, want.isMatrix() ? want.cols : 1);
                parts.push_back(initText(*a, row));
                count += row.size;
                continue;
            }
            Value v = expression(*a);
            if (!v.type.isNumeric() || v.type.isArray())
                fail(*a, "invalid initializer");
            count += v.type.components();
            parts.push_back(v.type.base == want.base ? v.code : convertBase(v, want.base));
        }
        (void)element;
        // Nothing is padded or dropped: the scalars must fill the type exactly.
        if (count != want.components())
            fail(e, "wrong number of initializers for '" + typeText(want) + "'");
        std::string text = glslTypeName(want) + "(";
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i ? ", " : "") + parts[i];
        return text + ")";
    }

    // ---- conversions between Cg types, written as GLSL constructors
    std::string convertBase(const Value& v, BaseType base)
    {
        // The shape stays and the base changes, so an int3 named v becomes "vec3(v)" for float.
        Type t = v.type;
        t.base = base;
        return glslTypeName(t) + "(" + v.code + ")";
    }

    // Gives the text of a value as another type, or an error at the node. Vectors may shrink,
    // scalars may spread, matrices may be cropped and base types may change; a vector never grows,
    // and arrays, structs and samplers pass only when the types are equal. Assignments, arguments,
    // returns and casts go through here, so a change to these rules reaches all of them.
    template <class Node>
    std::string convert(const Value& v, const Type& want, const Node& at)
    {
        const Type& have = v.type;
        if (have == want)
            return v.code;
        auto refuse = [&]() -> std::string {
            throw CgCompileError(at.file, at.line,
                                 "cannot convert from '" + typeText(have) + "' to '" + typeText(want) + "'");
        };
        if (have.isArray() || want.isArray() || !have.isNumeric() || !want.isNumeric())
            return refuse();
        if (want.isScalar()) {
            if (have.isMatrix())
                return refuse();
            // A vector gives its first component: a float3 named v as int is "int((v).x)".
            std::string code = have.isVector() ? "(" + v.code + ").x" : v.code;
            return have.base == want.base ? code : glslTypeName(want) + "(" + code + ")";
        }
        if (want.isVector()) {
            if (have.isMatrix())
                return refuse();
            if (have.isScalar())
                return glslTypeName(want) + "(" + v.code + ")";
            // Missing components are not made up; that would need a constructor in the source.
            if (have.size < want.size)
                return refuse();
            // Keeps the leading components: a float4 named c as int2 gives "(c).xy" first and
            // "ivec2((c).xy)" in the end.
            std::string code = have.size == want.size ? v.code
                                                      : "(" + v.code + ")." + std::string("xyzw").substr(0, want.size);
            return have.base == want.base ? code : glslTypeName(want) + "(" + code + ")";
        }
        // matrices
        if (have.isMatrix()) {
            // The GLSL constructor keeps the upper left part of a larger matrix, which is the same
            // part of the Cg matrix, as rows and columns are swapped on both sides.
            if (have.rows < want.rows || have.cols < want.cols)
                return refuse();
            return glslTypeName(want) + "(" + v.code + ")";
        }
        // A GLSL matrix made from one scalar fills the diagonal alone. Here the scalar has to
        // reach each element, so it is written out once per component: four times for a float2x2.
        if (have.isScalar()) {
            std::string s = have.base == BASE_FLOAT ? v.code : "float(" + v.code + ")";
            std::string text = glslTypeName(want) + "(";
            for (int i = 0; i < want.components(); ++i)
                text += (i ? ", " : "") + s;
            return text + ")";
        }
        return refuse();
    }

    // ---- expressions
    Value expression(const Expr& e)
    {
        // Each case returns text and type for one node, after its operands were translated by the
        // same function. The cases of a line or two are handled in place.
        switch (e.kind) {
        case Expr::LITERAL:
            return literal(e);
        case Expr::NAME: {
            const Type* t = lookup(e.text);
            if (!t)
                fail(e, "undefined variable '" + e.text + "'");
            // The permitted lookups handle a shadow sampler before its name gets here, so arriving
            // here means another use, such as passing it to a function.
            if (isShadowSampler(e))
                fail(e, shadowLookupsOnly(e.text));
            return {glslName(e.text), *t};
        }
        case Expr::UNARY:
            return unary(e);
        case Expr::POSTFIX: {
            Value v = expression(*e.args[0]);
            requireNumeric(v, e);
            return {"(" + v.code + e.text + ")", v.type};
        }
        case Expr::BINARY:
            return binary(e);
        case Expr::ASSIGN:
            return assign(e);
        case Expr::TERNARY: {
            // The condition is translated first because its shape chooses the form: a vector
            // selects by component, a scalar becomes the GLSL operator.
            Value tested = expression(*e.args[0]);
            if (tested.type.isVector())
                return componentSelect(e, tested);
            std::string c = condition(tested, *e.args[0]);
            Value a = expression(*e.args[1]);
            Value b = expression(*e.args[2]);
            Type t = a.type;
            // Branches of equal type pass as they are, structs included. Others must be scalars or
            // vectors and meet in their common type: an int and a float3 give a float3.
            if (a.type != b.type) {
                if (!a.type.isNumeric() || !b.type.isNumeric() || a.type.isArray() || b.type.isArray() ||
                    a.type.isMatrix() || b.type.isMatrix())
                    fail(e, "the branches of '?:' have different types");
                t = common(a.type, b.type);
            }
            return {"(" + c + " ? " + convert(a, t, e) + " : " + convert(b, t, e) + ")", t};
        }
        case Expr::CALL:
            return call(e);
        case Expr::CONSTRUCT:
            return construct(e);
        case Expr::CAST: {
            Value v = expression(*e.args[0]);
            if (e.type.base == BASE_STRUCT || e.type.isArray() || e.type.base == BASE_VOID)
                fail(e, "casts to '" + typeText(e.type) + "' are not supported");
            // A written cast follows the same rules as an implicit conversion.
            return {convert(v, e.type, e), e.type};
        }
        case Expr::MEMBER:
            return member(e);
        case Expr::INDEX:
            return index(e);
        case Expr::INITLIST:
            fail(e, "initializer lists are only allowed in declarations");
        }
        fail(e, "unsupported expression");
    }

    // A vector condition selects component by component, as Cg does; both
    // branches are evaluated once, in a helper, so none runs twice.
    Value componentSelect(const Expr& e, const Value& tested)
    {
        Value a = expression(*e.args[1]);
        Value b = expression(*e.args[2]);
        for (const Value* v : std::initializer_list<const Value*>{&tested, &a, &b})
            if (!v->type.isNumeric() || v->type.isArray() || v->type.isMatrix())
                fail(e, "a component-wise '?:' needs scalar or vector operands, not '" + typeText(v->type) + "'");
        // The condition takes part in the size: a bool3 choosing between two floats gives three
        // components, with both floats spread.
        Type t = common(common(a.type, b.type), tested.type);
        // The condition must not influence the base, or an int condition would turn bool branches
        // into int.
        t.base = common(a.type, b.type).base;
        const Type flags = vectorOf(BASE_BOOL, t.size);
        const std::string type = glslTypeName(t);
        std::string body;
        for (int i = 0; i < t.size; ++i) {
            const char c = "xyzw"[i];
            // For two components this builds "c.x ? a.x : b.x, c.y ? a.y : b.y".
            body += std::string(i ? ", " : "") + "c." + c + " ? a." + c + " : b." + c;
        }
        // The helper's name is the same for each type, and GLSL tells them apart by their
        // parameters. The set compares whole texts, so a type used repeatedly is written once.
        m_helpers.insert(type + " cg_select(" + glslTypeName(flags) + " c, " + type + " a, " + type + " b)\n{\n    return " +
                         type + "(" + body + ");\n}\n");
        return {"cg_select(" + convert(tested, flags, e) + ", " + convert(a, t, e) + ", " + convert(b, t, e) + ")", t};
    }

    Value literal(const Expr& e)
    {
        if (e.literalKind == TOKEN_IDENTIFIER)
            return {e.text, scalarOf(BASE_BOOL)};
        if (e.literalKind == TOKEN_FLOAT) {
            std::string text = e.text;
            // Without a point or an exponent GLSL would read an integer, so "2" is written as
            // "2.000000". The test for "0x" stands apart because the e in a hexadecimal number is
            // a digit and not an exponent.
            if (text.find_first_of(".eE") == std::string::npos || text.rfind("0x", 0) == 0)
                text = std::to_string(std::strtod(text.c_str(), nullptr));
            return {text, scalarOf(BASE_FLOAT)};
        }
        // Integer literals beyond 32 bits do not exist in GLSL.
        unsigned long long value = std::strtoull(e.text.c_str(), nullptr, 0);
        // The largest accepted value is 2147483647. A minus sign is a separate operator and is not
        // seen here.
        if (value > 0x7fffffffULL)
            fail(e, "integer constant '" + e.text + "' is too large");
        // Printed in decimal whatever the source used, so "0x10" becomes "16".
        return {std::to_string(value), scalarOf(BASE_INT)};
    }

    void requireNumeric(const Value& v, const Expr& at)
    {
        // Matrices and bools pass; callers that cannot take them check again.
        if (!v.type.isNumeric() || v.type.isArray())
            fail(at, "operand of type '" + typeText(v.type) + "' is not a number");
    }

    // The type two operands meet in: float wins over int and bool; a scalar
    // widens to the other's vector; two vectors meet at the smaller size.
    static Type common(const Type& a, const Type& b)
    {
        Type t;
        t.base = (a.base == BASE_FLOAT || b.base == BASE_FLOAT) ? BASE_FLOAT
                 : (a.base == BASE_INT || b.base == BASE_INT) ? BASE_INT
                                                              : BASE_BOOL;
        // With two matrices the first one's shape is returned, so callers have to compare the
        // shapes themselves.
        if (a.isMatrix() || b.isMatrix()) {
            const Type& m = a.isMatrix() ? a : b;
            t.rows = m.rows;
            t.cols = m.cols;
            t.base = BASE_FLOAT;
            return t;
        }
        if (a.isScalar())
            t.size = b.size;
        else if (b.isScalar())
            t.size = a.size;
        else
            t.size = std::min(a.size, b.size);
        return t;
    }

    Value unary(const Expr& e)
    {
        Value v = expression(*e.args[0]);
        requireNumeric(v, e);
        if (e.text == "~")
            fail(e, "bitwise operators are not supported");
        if (e.text == "!") {
            // In GLSL '!' takes a scalar bool and not() a vector, so an int3 named v gives
            // "not(bvec3(v))".
            if (v.type.isVector()) {
                Type b = vectorOf(BASE_BOOL, v.type.size);
                return {"not(" + convert(v, b, e) + ")", b};
            }
            if (v.type.isMatrix())
                fail(e, "'!' on a matrix is not supported");
            return {"(!" + convert(v, scalarOf(BASE_BOOL), e) + ")", scalarOf(BASE_BOOL)};
        }
        if (v.type.base == BASE_BOOL)
            fail(e, "'" + e.text + "' on a bool is not supported");
        // The parentheses keep two signs apart: a minus on "(-x)" gives "(-(-x))" and never "--x".
        return {"(" + e.text + v.code + ")", v.type};
    }

    Value binary(const Expr& e)
    {
        const std::string& op = e.text;
        Value a = expression(*e.args[0]);
        Value b = expression(*e.args[1]);
        requireNumeric(a, e);
        requireNumeric(b, e);
        if (op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>")
            fail(e, "bitwise operators are not supported");
        if (op == "&&" || op == "||") {
            if (!a.type.isScalar() || !b.type.isScalar())
                fail(e, "'" + op + "' needs scalar operands");
            Type t = scalarOf(BASE_BOOL);
            return {"(" + convert(a, t, e) + " " + op + " " + convert(b, t, e) + ")", t};
        }
        // A matrix may meet a scalar or a matrix of its own shape. A matrix with a vector is left
        // to mul, because GLSL's '*' would form a product there and not work by component.
        if ((a.type.isMatrix() || b.type.isMatrix()) && !(a.type.isScalar() || b.type.isScalar()) &&
            !(a.type.isMatrix() && b.type.isMatrix() && a.type.rows == b.type.rows && a.type.cols == b.type.cols))
            fail(e, "'" + op + "' between '" + typeText(a.type) + "' and '" + typeText(b.type) +
                        "' is not supported; use mul for products");
        Type t = common(a.type, b.type);
        bool compare = op == "<" || op == ">" || op == "<=" || op == ">=" || op == "==" || op == "!=";
        if (compare) {
            if (t.isMatrix())
                fail(e, "comparing matrices is not supported");
            std::string ca = convert(a, t, e), cb = convert(b, t, e);
            if (t.isScalar())
                return {"(" + ca + " " + op + " " + cb + ")", scalarOf(BASE_BOOL)};
            // GLSL's relational operators give one bool, while Cg compares vectors by component,
            // so the functions returning bool vectors are used: a < b on float3 becomes
            // "lessThan(a, b)".
            static const std::map<std::string, std::string> names = {
                {"<", "lessThan"}, {">", "greaterThan"}, {"<=", "lessThanEqual"},
                {">=", "greaterThanEqual"}, {"==", "equal"}, {"!=", "notEqual"}};
            if (t.base == BASE_BOOL && op != "==" && op != "!=")
                fail(e, "ordering bool vectors is not supported");
            return {names.at(op) + "(" + ca + ", " + cb + ")", vectorOf(BASE_BOOL, t.size)};
        }
        if (t.base == BASE_BOOL)
            fail(e, "arithmetic on bool values is not supported");
        if (op == "%") {
            // '%' is reserved in GLSL 1.20, so the remainder is spelled out with integer division:
            // 7 % 3 is 7 - 3 * (7 / 3) = 7 - 3 * 2 = 1.
            if (t.base == BASE_INT) {
                std::string ca = convert(a, t, e), cb = convert(b, t, e);
                return {"(" + ca + " - " + cb + " * (" + ca + " / " + cb + "))", t};
            }
            if (t.isMatrix())
                fail(e, "'%' on matrices is not supported");
            return {fmodCall(convert(a, t, e), convert(b, t, e), t), t};
        }
        // A scalar beside a vector or matrix stays a scalar and changes its base at most, since
        // GLSL applies it to each component: an int 2 times a float3 named v gives "(float(2) *
        // v)". Widening it to a matrix would also turn '*' into a product.
        std::string ca = a.type.isScalar() && !t.isMatrix() && t.isVector() ? convert(a, scalarOf(t.base), e)
                                                                             : convert(a, t.isMatrix() && a.type.isScalar() ? scalarOf(BASE_FLOAT) : t, e);
        std::string cb = b.type.isScalar() && !t.isMatrix() && t.isVector() ? convert(b, scalarOf(t.base), e)
                                                                             : convert(b, t.isMatrix() && b.type.isScalar() ? scalarOf(BASE_FLOAT) : t, e);
        // Cg multiplies matrices by component here, while GLSL's '*' is the algebraic product,
        // hence the function.
        if (op == "*" && a.type.isMatrix() && b.type.isMatrix())
            return {"matrixCompMult(" + ca + ", " + cb + ")", t};
        if (op == "/" && a.type.isMatrix() && b.type.isMatrix())
            fail(e, "dividing matrices is not supported");
        return {"(" + ca + " " + op + " " + cb + ")", t};
    }

    Value assign(const Expr& e)
    {
        Value target = expression(*e.args[0]);
        // The target is translated before this check, so an undefined name is reported as such and
        // not as something that cannot be assigned.
        checkAssignable(*e.args[0]);
        Value value = expression(*e.args[1]);
        if (e.text == "=") {
            // convert() cannot change structs or arrays, so they need the same type on both sides.
            if (target.type.base == BASE_STRUCT || target.type.isArray()) {
                if (target.type != value.type)
                    fail(e, "cannot assign '" + typeText(value.type) + "' to '" + typeText(target.type) + "'");
                return {"(" + target.code + " = " + value.code + ")", target.type};
            }
            // The value adapts to the target, so a float4 assigned to a float3 loses its last
            // component.
            return {"(" + target.code + " = " + convert(value, target.type, e) + ")", target.type};
        }
        requireNumeric(target, e);
        requireNumeric(value, e);
        // Drops the '=' to get the operator: "+=" gives "+".
        std::string op = e.text.substr(0, e.text.size() - 1);
        if (op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>")
            fail(e, "bitwise operators are not supported");
        if (target.type.base == BASE_BOOL)
            fail(e, "arithmetic on bool values is not supported");
        if (op == "%")
            fail(e, "'%=' is not supported");
        // GLSL would take "*=" on two matrices as the algebraic product, so it is refused rather
        // than given another meaning.
        if (target.type.isMatrix() && (op == "*" || op == "/") && !value.type.isScalar())
            fail(e, "'" + e.text + "' between matrices is not supported");
        // A scalar stays a float beside a matrix target, where GLSL applies it to each element;
        // otherwise the value is brought to the target's type.
        Type rhs = value.type.isScalar() && target.type.isMatrix() ? scalarOf(BASE_FLOAT) : target.type;
        return {"(" + target.code + " " + e.text + " " + convert(value, rhs, e) + ")", target.type};
    }

    void checkAssignable(const Expr& e)
    {
        // Follows members and indices down to the variable: for lights[1].pos.x that is lights.
        // Whether the target may be written depends on that name alone.
        const Expr* root = &e;
        while (root->kind == Expr::MEMBER || root->kind == Expr::INDEX)
            root = root->args[0].get();
        if (root->kind != Expr::NAME)
            fail(e, "cannot assign to this expression");
        // Globals are searched in the unit as well as in the uniform list, because a struct
        // uniform is listed there by leaf, such as "light.pos", and its plain name would not be
        // found.
        for (const TranslationUnit::Item& item : m_unit.items) {
            if (item.kind != TranslationUnit::ITEM_VARIABLE)
                continue;
            const VarDecl& g = m_unit.globals[item.index];
            if (g.name == root->text && isUniformGlobal(g) && isShadowedOnlyByGlobals(root->text))
                fail(e, "cannot assign to uniform '" + root->text + "'");
        }
        // Covers the uniform parameters of the entry point, which are not among the unit's
        // globals.
        for (const UniformInfo& u : m_result.uniforms)
            if (u.name == root->text && isShadowedOnlyByGlobals(root->text))
                fail(e, "cannot assign to uniform '" + root->text + "'");
    }

    bool isShadowedOnlyByGlobals(const std::string& name) const
    {
        // Starts at 1 to leave out the bottom scope. A local or parameter of the uniform's name
        // hides it and may be assigned.
        for (size_t i = 1; i < m_scopes.size(); ++i)
            if (m_scopes[i].count(name))
                return false;
        return true;
    }

    Value member(const Expr& e)
    {
        Value base = expression(*e.args[0]);
        const Type& t = base.type;
        if (t.isArray())
            fail(e, "arrays have no members");
        if (t.base == BASE_STRUCT) {
            const StructDecl* s = m_unit.findStruct(t.structName);
            // The field's name is changed the same way as in the struct's declaration.
            for (const VarDecl& f : s->fields)
                if (f.name == e.text)
                    return {base.code + "." + glslName(f.name), f.type};
            fail(e, "'" + t.structName + "' has no member '" + e.text + "'");
        }
        if (t.isMatrix())
            fail(e, "matrix swizzles are not supported");
        if (!t.isNumeric())
            fail(e, "'" + typeText(t) + "' has no members");
        const std::string& s = e.text;
        if (s.empty() || s.size() > 4)
            fail(e, "invalid swizzle '" + s + "'");
        static const std::string sets[] = {"xyzw", "rgba"};
        bool valid = false;
        // The letters must come from one set and lie within the vector: "xg" mixes the sets, and
        // "z" is index 2, which a float2 does not have.
        for (const std::string& set : sets) {
            bool all = true;
            for (char c : s) {
                size_t i = set.find(c);
                if (i == std::string::npos || static_cast<int>(i) >= t.size)
                    all = false;
            }
            valid = valid || all;
        }
        if (!valid)
            fail(e, "invalid swizzle '" + s + "' of '" + typeText(t) + "'");
        Type result = vectorOf(t.base, static_cast<int>(s.size()));
        if (t.isScalar()) {
            // GLSL has no swizzles of scalars.
            if (s.size() == 1)
                return {"(" + base.code + ")", result};
            // A constructor repeats the scalar instead, so f.xxx becomes "vec3(f)".
            return {glslTypeName(result) + "(" + base.code + ")", result};
        }
        return {base.code + "." + s, result};
    }

    Value index(const Expr& e)
    {
        Value base = expression(*e.args[0]);
        Value i = expression(*e.args[1]);
        if (!i.type.isScalar() || i.type.base == BASE_BOOL)
            fail(e, "index must be an integer scalar");
        // GLSL indexes with integers only, so a float index f becomes "int(f)".
        std::string ic = convert(i, scalarOf(BASE_INT), e);
        Type t = base.type;
        if (t.isArray()) {
            // Size 0 means no array, which leaves the element's type. This case comes first, so an
            // array of vectors yields a vector and not a component.
            t.arraySize = 0;
        } else if (t.isMatrix()) {
            t = vectorOf(BASE_FLOAT, t.cols);  // a Cg matrix indexes by rows
        } else if (t.isVector()) {
            t = scalarOf(t.base);
        } else {
            fail(e, "'" + typeText(t) + "' cannot be indexed");
        }
        return {base.code + "[" + ic + "]", t};
    }

    Value construct(const Expr& e)
    {
        const Type& t = e.type;
        if (t.base == BASE_STRUCT || t.isSampler() || t.base == BASE_VOID || t.base == BASE_TEXTURE ||
            t.base == BASE_STRING)
            fail(e, "cannot construct '" + typeText(t) + "'");
        std::vector<Value> args;
        int count = 0;
        for (const ExprPtr& a : e.args) {
            args.push_back(expression(*a));
            requireNumeric(args.back(), e);
            count += args.back().type.components();
        }
        // One argument works like a cast: float3(v) with a float4 gives "(v).xyz", and a scalar
        // fills all components. A vector for a matrix goes on to the count below, so float2x2(v)
        // with a float4 becomes "mat2(v)".
        if (args.size() == 1) {
            const Type& v = args[0].type;
            if ((v.isMatrix() && t.isMatrix()) || v.isScalar() ||
                (v.isVector() && t.isVector() && v.size >= t.size))
                return {convert(args[0], t, e), t};
        }
        // Several arguments must fill the type exactly, as in float4(n, 1) with a float3 named n:
        // 3 + 1 = 4. Their base types need no conversion, since GLSL constructors convert numbers
        // themselves.
        if (count != t.components())
            fail(e, "wrong number of components for '" + typeText(t) + "'");
        std::string text = glslTypeName(t) + "(";
        for (size_t i = 0; i < args.size(); ++i)
            text += (i ? ", " : "") + args[i].code;
        return {text + ")", t};
    }

    // ---- calls: user functions first, then the intrinsics
    Value call(const Expr& e)
    {
        // Selected by name and argument count here, by type in userCall().
        std::vector<const Function*> candidates;
        for (const Function& f : m_unit.functions)
            if (f.name == e.text && f.params.size() == e.args.size())
                candidates.push_back(&f);
        if (!candidates.empty())
            return userCall(e, candidates);
        // A user function hides an intrinsic of its name entirely: a call with the wrong number of
        // arguments is an error and does not fall through to the intrinsic.
        for (const Function& f : m_unit.functions)
            if (f.name == e.text)
                fail(e, "wrong number of arguments to '" + e.text + "'");
        return intrinsic(e);
    }

    Value userCall(const Expr& e, const std::vector<const Function*>& candidates)
    {
        std::vector<Value> args;
        // Shadow samplers are refused during this step, so they cannot be handed to a function.
        for (const ExprPtr& a : e.args)
            args.push_back(expression(*a));
        // An overload whose parameter types all match wins. Failing that, the first candidate in
        // declaration order is used and the arguments are converted to it; no ranking of
        // conversions takes place.
        const Function* chosen = candidates.front();
        for (const Function* f : candidates) {
            bool exact = true;
            for (size_t i = 0; i < args.size(); ++i)
                exact = exact && f->params[i].type == args[i].type;
            if (exact) {
                chosen = f;
                break;
            }
        }
        if (chosen == m_entry)
            fail(e, "the entry point cannot be called");
        std::string text = glslName(chosen->name) + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            const VarDecl& p = chosen->params[i];
            std::string code;
            // An output argument has to remain something that can be written to, so no constructor
            // or swizzle may be wrapped around it and its type must be equal.
            if (p.isOut) {
                if (args[i].type != p.type)
                    fail(e, "out argument " + std::to_string(i + 1) + " of '" + e.text + "' must be '" +
                                typeText(p.type) + "'");
                checkAssignable(*e.args[i]);
                code = args[i].code;
            } else if (p.type.isSampler() || p.type.base == BASE_STRUCT || p.type.isArray()) {
                if (args[i].type != p.type && !(p.type.isSampler() && args[i].type.isSampler()))
                    fail(e, "argument " + std::to_string(i + 1) + " of '" + e.text + "' must be '" +
                                typeText(p.type) + "'");
                // These types have no conversion, so the text goes in as it is.
                code = args[i].code;
            } else {
                code = convert(args[i], p.type, e);
            }
            text += (i ? ", " : "") + code;
        }
        return {text + ")", chosen->returnType};
    }

    // Translates the arguments of an intrinsic after checking their number. Arrays, structs and
    // samplers are refused, while matrices pass and are judged by the caller.
    std::vector<Value> numericArgs(const Expr& e, size_t count)
    {
        if (e.args.size() != count)
            fail(e, "'" + e.text + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
        std::vector<Value> args;
        for (const ExprPtr& a : e.args) {
            args.push_back(expression(*a));
            if (!args.back().type.isNumeric() || args.back().type.isArray())
                fail(e, "argument of '" + e.text + "' is not a number");
        }
        return args;
    }

    // Arguments of a component-wise float function, widened to one type.
    std::string floatCall(const std::string& name, const Expr& e, std::vector<Value> args, Type& type)
    {
        type = scalarOf(BASE_FLOAT);
        for (const Value& v : args) {
            if (v.type.isMatrix())
                fail(e, "'" + e.text + "' on matrices is not supported");
            // Scalars follow the vectors, and among vectors the shortest counts: lerp(a, b, t)
            // with float3, float4 and float arguments gives "mix(a, (b).xyz, vec3(t))".
            if (v.type.isVector())
                type.size = type.size == 1 ? v.type.size : std::min(type.size, v.type.size);
        }
        // An empty name leaves just the arguments in parentheses, which the composed intrinsics
        // build on.
        std::string text = name + "(";
        for (size_t i = 0; i < args.size(); ++i)
            text += (i ? ", " : "") + convert(args[i], type, e);
        return text + ")";
    }

    void requireFragment(const Expr& e)
    {
        if (m_stage != STAGE_FRAGMENT)
            fail(e, "'" + e.text + "' is only available in fragment programs");
    }

    std::string fmodCall(const std::string& a, const std::string& b, const Type& t)
    {
        // Cg's fmod keeps the sign of the dividend: a - b * trunc(a / b).
        std::string type = glslTypeName(t);
        // Being a function, the helper evaluates each operand once although its formula uses them
        // twice. For -5.5 and 2 the quotient is -2.75, cut to -2, and the result is -5.5 + 4 =
        // -1.5.
        std::string helper = type + " cg_fmod(" + type + " a, " + type + " b)\n{\n    " + type +
                             " q = a / b;\n    return a - b * (sign(q) * floor(abs(q)));\n}\n";
        m_helpers.insert(helper);
        return "cg_fmod(" + a + ", " + b + ")";
    }

    static std::string shadowLookupsOnly(const std::string& name)
    {
        return "shadow sampler '" + name + "' can only be read by tex2D with three coordinates or tex2Dproj with four";
    }

    // A depth-comparing lookup: the third coordinate (the fourth is the
    // divisor of a projective one) is compared with the stored depth.
    Value shadowTexture(const Expr& e, bool projective)
    {
        Value c = expression(*e.args[1]);
        const int size = projective ? 4 : 3;
        const bool tex2D = e.text == "tex2D" || e.text == "tex2Dproj";
        // Longer coordinates are accepted and cut by convert(), so tex2D with a float4 uses the
        // first three. The name taken from the first argument is known to be a uniform here, as
        // texture() has checked it.
        if (!tex2D || !c.type.isVector() || c.type.isArray() || c.type.size < size)
            fail(e, shadowLookupsOnly(e.args[0]->text));
        // The shadow lookups of GLSL 1.20 return a vec4 like the plain ones, so the expression
        // around the lookup is the same in both translations.
        return {std::string(projective ? "shadow2DProj(" : "shadow2D(") + glslName(e.args[0]->text) + ", " +
                    convert(c, vectorOf(BASE_FLOAT, size), e) + ")",
                vectorOf(BASE_FLOAT, 4)};
    }

    // Shared by the texture intrinsics. For a plain lookup coordSize is the number of coordinates
    // and projSize is 0; for a projective one projSize is the smallest number, divisor included.
    Value texture(const Expr& e, const std::string& glsl, BaseType sampler, int coordSize, int projSize)
    {
        if (e.args.size() != 2)
            fail(e, "'" + e.text + "' with " + std::to_string(e.args.size()) +
                        " arguments is not supported");
        // Must come before the sampler is translated as an expression, which refuses shadow
        // samplers.
        if (isShadowSampler(*e.args[0]))
            return shadowTexture(e, projSize > 0);
        Value s = expression(*e.args[0]);
        Value c = expression(*e.args[1]);
        bool samplerFits = s.type.base == sampler || (s.type.base == BASE_SAMPLER && sampler == BASE_SAMPLER2D);
        if (!samplerFits || s.type.isArray())
            fail(e, "'" + e.text + "' needs a " + typeText(scalarOf(sampler)) + ", not '" + typeText(s.type) + "'");
        if (!c.type.isNumeric() || c.type.isMatrix() || c.type.isArray())
            fail(e, "invalid coordinates for '" + e.text + "'");
        int size = coordSize;
        if (projSize) {
            // Projective lookups take the divisor as the last component.
            size = c.type.size >= projSize + 1 ? projSize + 1 : projSize;
            if (c.type.size < projSize)
                fail(e, "'" + e.text + "' needs at least " + std::to_string(projSize) + " coordinates");
        }
        // Here the source gave a depth to compare, which this plain lookup drops: tex2D with a
        // float3 named c becomes "texture2D(s, (c).xy)". The mark tells the binding which samplers
        // to check for depth textures in compare mode. It needs the uniform named directly in the
        // call; a sampler parameter of a function is not traced back.
        if (sampler == BASE_SAMPLER2D && c.type.size >= (projSize ? 4 : 3) && c.type.isVector())
            if (UniformInfo* u = uniformSampler(*e.args[0]))
                u->depthLookup = true;
        Type want = size == 1 ? scalarOf(BASE_FLOAT) : vectorOf(BASE_FLOAT, size);
        return {glsl + "(" + s.code + ", " + convert(c, want, e) + ")", vectorOf(BASE_FLOAT, 4)};
    }

    Value mul(const Expr& e)
    {
        std::vector<Value> args = numericArgs(e, 2);
        const Type& a = args[0].type;
        const Type& b = args[1].type;
        // Cg matrices are kept transposed in GLSL (M[i] stays row i), so the
        // products swap their operands.
        if (a.isMatrix() && b.isMatrix()) {
            if (a.cols != b.rows)
                fail(e, "mul of '" + typeText(a) + "' and '" + typeText(b) + "' does not match");
            // A 2x3 times a 3x4 matrix gives 2x4. In GLSL that is mat3x4 * mat2x3, whose result
            // has two columns of four and is a mat2x4, the form in which a Cg 2x4 is kept.
            Type t;
            t.base = BASE_FLOAT;
            t.rows = a.rows;
            t.cols = b.cols;
            return {"(" + args[1].code + " * " + args[0].code + ")", t};
        }
        if (a.isMatrix()) {
            if (!b.isVector() || b.size != a.cols)
                fail(e, "mul of '" + typeText(a) + "' and '" + typeText(b) + "' does not match");
            // mul(m, v) becomes "(v * m)", which takes the dot product of v with each GLSL column,
            // that is, with each Cg row, and so yields one component per row.
            Type v = vectorOf(BASE_FLOAT, b.size);
            return {"(" + convert(args[1], v, e) + " * " + args[0].code + ")", vectorOf(BASE_FLOAT, a.rows)};
        }
        if (b.isMatrix()) {
            if (!a.isVector() || a.size != b.rows)
                fail(e, "mul of '" + typeText(a) + "' and '" + typeText(b) + "' does not match");
            // mul(v, m) becomes "(m * v)" and yields one component per Cg column.
            Type v = vectorOf(BASE_FLOAT, a.size);
            return {"(" + args[1].code + " * " + convert(args[0], v, e) + ")", vectorOf(BASE_FLOAT, b.cols)};
        }
        // Two vectors of equal size form a row times a column, which is their dot product.
        if (a.isVector() && b.isVector() && a.size == b.size) {
            Type v = vectorOf(BASE_FLOAT, a.size);
            return {"dot(" + convert(args[0], v, e) + ", " + convert(args[1], v, e) + ")", scalarOf(BASE_FLOAT)};
        }
        // What is left has no matrix: scalars are widened and the product is taken by component.
        Type t = common(a, b);
        t.base = BASE_FLOAT;
        return {"(" + convert(args[0], t, e) + " * " + convert(args[1], t, e) + ")", t};
    }

    Value intrinsic(const Expr& e)
    {
        const std::string& n = e.text;
        // Functions with one argument whose result has the argument's shape; they differ from GLSL
        // in name at most.
        static const std::map<std::string, std::string> unaryFloat = {
            {"abs", "abs"}, {"sign", "sign"}, {"floor", "floor"}, {"ceil", "ceil"}, {"frac", "fract"},
            {"sin", "sin"}, {"cos", "cos"}, {"tan", "tan"}, {"asin", "asin"}, {"acos", "acos"},
            {"atan", "atan"}, {"exp", "exp"}, {"exp2", "exp2"}, {"log", "log"}, {"log2", "log2"},
            {"sqrt", "sqrt"}, {"rsqrt", "inversesqrt"}, {"radians", "radians"}, {"degrees", "degrees"},
            {"normalize", "normalize"}, {"ddx", "dFdx"}, {"ddy", "dFdy"}};
        // The same for several arguments, with their number. Scalars among them are widened to the
        // vectors' size.
        static const std::map<std::string, std::pair<std::string, size_t>> multiFloat = {
            {"min", {"min", 2}}, {"max", {"max", 2}}, {"pow", {"pow", 2}}, {"step", {"step", 2}},
            {"lerp", {"mix", 3}}, {"clamp", {"clamp", 3}}, {"smoothstep", {"smoothstep", 3}},
            {"atan2", {"atan", 2}}};
        Type type;
        if (n == "ddx" || n == "ddy")
            requireFragment(e);
        if (auto f = unaryFloat.find(n); f != unaryFloat.end()) {
            std::string text = floatCall(f->second, e, numericArgs(e, 1), type);
            return {text, type};
        }
        if (auto f = multiFloat.find(n); f != multiFloat.end()) {
            std::string text = floatCall(f->second.first, e, numericArgs(e, f->second.second), type);
            return {text, type};
        }
        if (n == "saturate") {
            // The inner text is "(x)". Without its last character and with the limits added, it
            // becomes "clamp(x, 0.0, 1.0)".
            std::string inner = floatCall("", e, numericArgs(e, 1), type);
            return {"clamp" + inner.substr(0, inner.size() - 1) + ", 0.0, 1.0)", type};
        }
        if (n == "fmod") {
            std::vector<Value> args = numericArgs(e, 2);
            // Called for the type it works out; the text is not used.
            floatCall("", e, args, type);
            return {fmodCall(convert(args[0], type, e), convert(args[1], type, e), type), type};
        }
        if (n == "round" || n == "trunc" || n == "log10") {
            // The text keeps its parentheses, so a function name can be put directly in front:
            // "sign(x) * floor(abs(x))". GLSL 1.20 has none of these three functions.
            std::string x = floatCall("", e, numericArgs(e, 1), type);
            if (n == "round")
                return {"floor(" + x + " + 0.5)", type};
            if (n == "trunc")
                return {"(sign" + x + " * floor(abs" + x + "))", type};
            return {"(log" + x + " * 0.4342944819)", type};
        }
        if (n == "dot" || n == "length" || n == "distance") {
            std::string text = floatCall(n, e, numericArgs(e, n == "length" ? 1 : 2), type);
            // The type worked out belongs to the arguments; the result is one float.
            return {text, scalarOf(BASE_FLOAT)};
        }
        if (n == "cross") {
            std::vector<Value> args = numericArgs(e, 2);
            Type v = vectorOf(BASE_FLOAT, 3);
            return {"cross(" + convert(args[0], v, e) + ", " + convert(args[1], v, e) + ")", v};
        }
        if (n == "reflect" || n == "refract" || n == "faceforward") {
            std::vector<Value> args = numericArgs(e, n == "reflect" ? 2 : 3);
            // The first argument sets the shape for the others. The third differs: refract takes a
            // scalar ratio, faceforward another vector.
            Type v = args[0].type;
            if (!v.isVector() && !v.isScalar())
                fail(e, "invalid arguments to '" + n + "'");
            v.base = BASE_FLOAT;
            std::string text = n + "(" + convert(args[0], v, e) + ", " + convert(args[1], v, e);
            if (n == "refract")
                text += ", " + convert(args[2], scalarOf(BASE_FLOAT), e);
            else if (n == "faceforward")
                text += ", " + convert(args[2], v, e);
            return {text + ")", v};
        }
        if (n == "any" || n == "all") {
            std::vector<Value> args = numericArgs(e, 1);
            const Type& t = args[0].type;
            if (t.isMatrix())
                fail(e, "'" + n + "' on matrices is not supported");
            // GLSL's any() and all() take bool vectors only; for a scalar both come down to its
            // value as a bool.
            if (t.isScalar())
                return {"(" + convert(args[0], scalarOf(BASE_BOOL), e) + ")", scalarOf(BASE_BOOL)};
            Type b = vectorOf(BASE_BOOL, t.size);
            return {n + "(" + convert(args[0], b, e) + ")", scalarOf(BASE_BOOL)};
        }
        if (n == "transpose") {
            std::vector<Value> args = numericArgs(e, 1);
            if (!args[0].type.isMatrix())
                fail(e, "transpose needs a matrix");
            Type t = args[0].type;
            // The GLSL text transposes the stored form and the Cg shape is swapped with it: a
            // float2x3 is kept as mat2x3 and becomes a mat3x2, the form of a float3x2.
            std::swap(t.rows, t.cols);
            return {"transpose(" + args[0].code + ")", t};
        }
        if (n == "mul")
            return mul(e);
        if (n == "clip") {
            requireFragment(e);
            std::vector<Value> args = numericArgs(e, 1);
            floatCall("", e, args, type);
            std::string t = glslTypeName(type);
            // One negative component is enough to discard the fragment; zero is kept.
            std::string test = type.isScalar() ? "x < 0.0" : "any(lessThan(x, " + t + "(0.0)))";
            m_helpers.insert("void cg_clip(" + t + " x)\n{\n    if (" + test + ")\n        discard;\n}\n");
            return {"cg_clip(" + convert(args[0], type, e) + ")", Type()};
        }
        if (n == "tex1D")
            return texture(e, "texture1D", BASE_SAMPLER1D, 1, 0);
        if (n == "tex2D")
            return texture(e, "texture2D", BASE_SAMPLER2D, 2, 0);
        if (n == "tex2Dproj")
            return texture(e, "texture2DProj", BASE_SAMPLER2D, 0, 3);
        if (n == "tex3D")
            return texture(e, "texture3D", BASE_SAMPLER3D, 3, 0);
        if (n == "texCUBE")
            return texture(e, "textureCube", BASE_SAMPLERCUBE, 3, 0);
        fail(e, "unsupported function '" + n + "'");
    }

    // ---- the entry point's wrapper: inputs from the fixed attributes and
    // varyings, outputs to them
    // Semantics of varyings and attributes are matched without case.
    Builtin inputBuiltin(const std::string& written, const VarDecl& at)
    {
        std::string semantic = upper(written);
        auto v4 = [](const std::string& code) { return Builtin{code, vectorOf(BASE_FLOAT, 4)}; };
        // The known semantics are tested before the general ATTR numbers, so those with a built-in
        // never become generic attributes.
        if (m_stage == STAGE_VERTEX) {
            if (semantic == "POSITION" || semantic == "ATTR0") return v4("gl_Vertex");
            if (semantic == "NORMAL" || semantic == "ATTR2") return {"gl_Normal", vectorOf(BASE_FLOAT, 3)};
            if (semantic == "COLOR" || semantic == "COLOR0" || semantic == "DIFFUSE" || semantic == "ATTR3")
                return v4("gl_Color");
            if (semantic == "COLOR1" || semantic == "SPECULAR" || semantic == "ATTR4")
                return v4("gl_SecondaryColor");
            if (semantic == "FOGCOORD" || semantic == "ATTR5") return {"gl_FogCoord", scalarOf(BASE_FLOAT)};
            int tex = semanticIndex(semantic, "TEXCOORD");
            // Texture coordinates from 8 upwards match nothing further down and end in the error.
            if (tex >= 0 && tex < 8) return v4("gl_MultiTexCoord" + std::to_string(tex));
            int attr = semanticIndex(semantic, "ATTR");
            if (semantic == "BLENDWEIGHT") attr = 1;
            if (semantic == "BLENDINDICES") attr = 7;
            if (semantic == "TANGENT") attr = 14;
            if (semantic == "BINORMAL") attr = 15;
            // Without a built-in, the input becomes a generic attribute called cg_attr and its
            // number. run() declares it and the binding ties the name to that index before
            // linking.
            if (attr >= 0 && attr < 16) {
                std::string name = "cg_attr" + std::to_string(attr);
                bool known = false;
                // Two inputs can mean one attribute, such as TANGENT and ATTR14, and it may be
                // declared only once.
                for (const AttributeBinding& a : m_result.attributes)
                    known = known || a.index == attr;
                if (!known)
                    m_result.attributes.push_back({name, attr});
                return v4(name);
            }
        } else {
            // These are the counterparts of what a vertex program writes in outputBuiltin():
            // gl_FrontColor arrives as gl_Color, and gl_TexCoord keeps its index.
            if (semantic == "COLOR" || semantic == "COLOR0") return v4("gl_Color");
            if (semantic == "COLOR1") return v4("gl_SecondaryColor");
            int tex = semanticIndex(semantic, "TEXCOORD");
            if (tex >= 0 && tex < 8) return v4("gl_TexCoord[" + std::to_string(tex) + "]");
            if (semantic == "WPOS" || semantic == "POSITION") return v4("gl_FragCoord");
            if (semantic == "FOG" || semantic == "FOGC") return {"gl_FogFragCoord", scalarOf(BASE_FLOAT)};
            // GLSL has a bool for the side, while the Cg input is a number: 1 for front faces and
            // -1 for back faces.
            if (semantic == "FACE" || semantic == "VFACE")
                return {"(gl_FrontFacing ? 1.0 : -1.0)", scalarOf(BASE_FLOAT)};
        }
        fail(at, semantic.empty() ? "input '" + at.name + "' needs a semantic"
                                  : "input semantic '" + semantic + "' is not supported");
    }

    // The GLSL variable an output semantic writes to. The declaration is null for a function's
    // plain result, whose semantic stands on the function; errors then point at the function.
    Builtin outputBuiltin(const std::string& written, const VarDecl* at, const Function& f)
    {
        std::string semantic = upper(written);
        auto v4 = [](const std::string& code) { return Builtin{code, vectorOf(BASE_FLOAT, 4)}; };
        if (m_stage == STAGE_VERTEX) {
            if (semantic == "POSITION" || semantic == "HPOS") return v4("gl_Position");
            if (semantic == "COLOR" || semantic == "COLOR0" || semantic == "COL0") return v4("gl_FrontColor");
            if (semantic == "COLOR1" || semantic == "COL1") return v4("gl_FrontSecondaryColor");
            int tex = semanticIndex(semantic, "TEXCOORD");
            // TEXCOORD and the shorter TEX are both accepted; the first leaves -1 for "TEX2", and
            // the second finds 2.
            if (tex < 0)
                tex = semanticIndex(semantic, "TEX");
            if (tex >= 0 && tex < 8) return v4("gl_TexCoord[" + std::to_string(tex) + "]");
            if (semantic == "PSIZE") return {"gl_PointSize", scalarOf(BASE_FLOAT)};
            if (semantic == "FOG" || semantic == "FOGC") return {"gl_FogFragCoord", scalarOf(BASE_FLOAT)};
        } else {
            int color = semanticIndex(semantic, "COLOR");
            if (color >= 0 && color < 4) {
                // Noted for mainText(), which looks for doubles and decides between gl_FragData
                // and gl_FragColor.
                m_colorOutputs.push_back(color);
                return v4("gl_FragData[" + std::to_string(color) + "]");
            }
            if (semantic == "DEPTH") return {"gl_FragDepth", scalarOf(BASE_FLOAT)};
        }
        std::string what = at ? "output '" + at->name + "'" : "the result of '" + f.name + "'";
        if (at)
            fail(*at, semantic.empty() ? what + " needs a semantic" : "output semantic '" + semantic + "' is not supported");
        fail(f, semantic.empty() ? what + " needs a semantic" : "output semantic '" + semantic + "' is not supported");
    }

    // Writes one assignment from a built-in to the wrapper's variable. Longer built-ins are cut by
    // convert(): a float2 with TEXCOORD0 reads "(gl_MultiTexCoord0).xy" in a vertex program.
    template <class Node>
    std::string loadInput(const std::string& target, const Type& t, const Builtin& b, const Node& at)
    {
        if (!t.isNumeric() || t.isMatrix() || t.isArray())
            fail(at, "input '" + target + "' must be a scalar or vector");
        Value v{b.code, b.type};
        if (b.type.size < t.size) {
            // Shorter built-ins (the normal) are padded like missing attribute components.
            std::string pad = glslTypeName(vectorOf(BASE_FLOAT, t.size)) + "(" + b.code;
            // The index is the component's position, so only the fourth becomes 1: a float4 with
            // NORMAL reads "vec4(gl_Normal, 1.0)".
            for (int i = b.type.size; i < t.size; ++i)
                pad += i == 3 ? ", 1.0" : ", 0.0";
            v = {pad + ")", vectorOf(BASE_FLOAT, t.size)};
        }
        return "    " + target + " = " + convert(v, t, at) + ";\n";
    }

    // The reverse of loadInput(), run after the call. A source longer than its target is cut, so a
    // float4 sent to gl_FragDepth gives its first component.
    template <class Node>
    std::string storeOutput(const std::string& source, const Type& t, const Builtin& b, const Node& at)
    {
        if (!t.isNumeric() || t.isMatrix() || t.isArray())
            fail(at, "output '" + source + "' must be a scalar or vector");
        Value v{source, t};
        // A target longer than a scalar or vector source is always a vec4, as outputBuiltin()
        // gives sizes 1 and 4 only. A float2 named uv becomes "vec4(uv, 0.0, 1.0)".
        if (b.type.size > t.size) {
            // Missing components read as 0, the last as 1, as for attributes.
            Type f = vectorOf(BASE_FLOAT, t.size);
            std::string text = "vec4(" + convert(v, f, at);
            for (int i = t.size; i < 4; ++i)
                text += i == 3 ? ", 1.0" : ", 0.0";
            return "    " + b.code + " = " + text + ");\n";
        }
        return "    " + b.code + " = " + convert(v, b.type, at) + ";\n";
    }

    // Hands the fields of an input or output struct to the callback one at a time. One level is
    // supported, since each field needs a semantic of its own.
    void structFields(const Type& t, const VarDecl& at, const std::function<void(const VarDecl&)>& each)
    {
        const StructDecl* s = m_unit.findStruct(t.structName);
        if (t.isArray())
            fail(at, "entry parameter '" + at.name + "' cannot be an array of structs");
        for (const VarDecl& f : s->fields) {
            if (f.type.base == BASE_STRUCT)
                fail(f, "nested structs in entry parameters are not supported");
            each(f);
        }
    }

    std::string mainText()
    {
        const Function& f = *m_entry;
        // Inputs are collected in one stream and outputs in the other, so a single pass over the
        // parameters can write on both sides of the call.
        std::ostringstream pre, post;
        std::vector<std::string> args;
        int index = 0;
        for (const VarDecl& p : f.params) {
            // functionText() has made these global uniforms and left them out of the parameter
            // list. Both places must skip the same parameters, or the call would not fit.
            if (p.isUniform)
                continue;
            std::string local = "cg_p" + std::to_string(index++);
            args.push_back(local);
            if (p.type.isSampler())
                fail(p, "sampler parameter '" + p.name + "' of the entry point must be uniform");
            if (p.type.isArray())
                fail(p, "entry parameter '" + p.name + "' cannot be an array");
            pre << "    " << glslTypeOrFail(p.type, nullptr) << " " << local << ";\n";
            // No qualifier means input. An inout parameter is loaded before the call and stored
            // after it.
            bool input = p.isIn || !p.isOut;
            if (p.type.base == BASE_STRUCT) {
                structFields(p.type, p, [&](const VarDecl& field) {
                    std::string target = local + "." + glslName(field.name);
                    if (input)
                        pre << loadInput(target, field.type, inputBuiltin(field.semantic, field), field);
                    if (p.isOut)
                        post << storeOutput(target, field.type, outputBuiltin(field.semantic, &field, f), field);
                });
                continue;
            }
            if (input)
                pre << loadInput(local, p.type, inputBuiltin(p.semantic, p), p);
            if (p.isOut)
                post << storeOutput(local, p.type, outputBuiltin(p.semantic, &p, f), p);
        }
        std::string callText = "cg_entry(";
        for (size_t i = 0; i < args.size(); ++i)
            callText += (i ? ", " : "") + args[i];
        callText += ")";
        std::ostringstream out;
        out << "void main()\n{\n" << pre.str();
        if (f.returnType.base == BASE_VOID) {
            out << "    " << callText << ";\n";
        } else if (f.returnType.base == BASE_STRUCT) {
            out << "    " << glslName(f.returnType.structName) << " cg_result = " << callText << ";\n";
            // structFields() reports errors at a declaration, and a result has none, so one is
            // made with the function's name and position.
            VarDecl at;
            at.name = f.name;
            at.file = f.file;
            at.line = f.line;
            structFields(f.returnType, at, [&](const VarDecl& field) {
                post << storeOutput("cg_result." + glslName(field.name), field.type,
                                    outputBuiltin(field.semantic, &field, f), field);
            });
        } else {
            out << "    " << glslTypeName(f.returnType) << " cg_result = " << callText << ";\n";
            post << storeOutput("cg_result", f.returnType, outputBuiltin(f.semantic, nullptr, f), f);
        }
        out << post.str() << "}\n";
        std::string text = out.str();
        // GLSL forbids mixing gl_FragColor and gl_FragData; a single colour
        // output is written as gl_FragColor so older drivers keep up.
        std::sort(m_colorOutputs.begin(), m_colorOutputs.end());
        // After sorting, equal numbers are neighbours. COLOR and COLOR0 both mean output 0 and are
        // caught here.
        if (std::adjacent_find(m_colorOutputs.begin(), m_colorOutputs.end()) != m_colorOutputs.end())
            fail(f, "a colour output is written twice");
        // Applies when output 0 is the only one; with outputs 0 and 1 both stay in gl_FragData.
        // The 14 is the length of the text being replaced.
        if (m_colorOutputs == std::vector<int>{0}) {
            size_t at = 0;
            while ((at = text.find("gl_FragData[0]", at)) != std::string::npos)
                text.replace(at, 14, "gl_FragColor");
        }
        return text;
    }

    const TranslationUnit& m_unit;
    CgStage m_stage;
    // Compared by address, so an overload with the entry point's name is not mistaken for it.
    const Function* m_entry = nullptr;
    // The function whose body is being written, null in between.
    const Function* m_function = nullptr;
    // Kept by address, so a prototype and its definition are separate members.
    std::set<const Function*> m_reachable;
    // Names on the current call path, as opposed to everything reached so far.
    std::set<std::string> m_visiting;
    // Innermost scope last. Pushes and pops have to stay paired, or names would be looked up in
    // the wrong block.
    std::vector<std::map<std::string, Type>> m_scopes;
    // Complete function texts, so two equal helpers collapse into one.
    std::set<std::string> m_helpers;
    std::vector<int> m_colorOutputs;
    // Uniform samplers asked to be shadow samplers, and those declared so.
    const std::set<std::string>& m_shadowRequested;
    // Filled when the uniform's declaration is written, which comes before the functions that read
    // it.
    std::set<std::string> m_shadowSamplers;
    // Grows while the body is written; the GLSL text is added at the very end of run().
    Translation m_result;
};

} // namespace

// The GLSL name of a type without its array size, which callers add. A Cg matrix keeps its numbers
// with the meaning swapped: float3x4 becomes "mat3x4", in GLSL three columns of four, so that m[i]
// is a Cg row in both languages.
std::string glslTypeName(const Type& t)
{
    switch (t.base) {
    case BASE_VOID: return "void";
    case BASE_SAMPLER1D: return "sampler1D";
    case BASE_SAMPLER2D:
    case BASE_SAMPLER: return "sampler2D";
    case BASE_SAMPLER3D: return "sampler3D";
    case BASE_SAMPLERCUBE: return "samplerCube";
    case BASE_STRUCT: return glslName(t.structName);
    case BASE_TEXTURE: return "texture";
    case BASE_STRING: return "string";
    default: break;
    }
    // Tested before the base type, since GLSL 1.20 has float matrices only.
    if (t.isMatrix())
        return t.rows == t.cols ? "mat" + std::to_string(t.rows)
                                : "mat" + std::to_string(t.rows) + "x" + std::to_string(t.cols);
    const char* prefix = t.base == BASE_FLOAT ? "vec" : t.base == BASE_INT ? "ivec" : "bvec";
    if (t.size == 1)
        return t.base == BASE_FLOAT ? "float" : t.base == BASE_INT ? "int" : "bool";
    return prefix + std::to_string(t.size);
}

// The one way in from outside. The Emitter lives for this call alone, so the references it keeps
// to the arguments stay valid. With no shadow samplers named, each sampler is declared as a plain
// one.
Translation emitGlsl(const TranslationUnit& unit, const std::string& entry, CgStage stage,
                     const std::set<std::string>& shadowSamplers)
{
    return Emitter(unit, stage, shadowSamplers).run(entry);
}

} // namespace quarn::cg
