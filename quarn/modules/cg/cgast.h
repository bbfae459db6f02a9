#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarn/modules/cg/cgtoken.h"

namespace quarn::cg {

enum BaseType
{
    BASE_VOID,
    BASE_FLOAT,  // float, half and fixed alike
    BASE_INT,
    BASE_BOOL,
    BASE_SAMPLER1D,
    BASE_SAMPLER2D,
    BASE_SAMPLER3D,
    BASE_SAMPLERCUBE,
    BASE_SAMPLER,  // the untyped sampler of effects
    BASE_TEXTURE,
    BASE_STRING,
    BASE_STRUCT
};

// A Cg type: a scalar (size 1), a vector (size 2 to 4), a matrix (rows and
// columns set), a sampler, a struct by name; any of them as a fixed array.
struct Type
{
    BaseType base = BASE_VOID;
    int size = 1;
    int rows = 0;
    int cols = 0;
    std::string structName;
    int arraySize = 0;

    bool isMatrix() const { return rows > 0; }
    bool isVector() const { return rows == 0 && size > 1; }
    bool isScalar() const { return rows == 0 && size == 1 && isNumeric(); }
    bool isNumeric() const { return base == BASE_FLOAT || base == BASE_INT || base == BASE_BOOL; }
    bool isSampler() const { return base >= BASE_SAMPLER1D && base <= BASE_SAMPLER; }
    bool isArray() const { return arraySize > 0; }
    int components() const { return isMatrix() ? rows * cols : size; }
    Type element() const
    {
        Type t = *this;
        t.arraySize = 0;
        return t;
    }
    bool operator==(const Type& o) const
    {
        return base == o.base && size == o.size && rows == o.rows && cols == o.cols &&
               structName == o.structName && arraySize == o.arraySize;
    }
    bool operator!=(const Type& o) const { return !(*this == o); }
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr
{
    enum Kind
    {
        LITERAL,   // text, literalKind
        NAME,      // text
        UNARY,     // text = operator, args[0]
        POSTFIX,   // text = ++ or --, args[0]
        BINARY,    // text = operator, args[0], args[1]
        ASSIGN,    // text = operator, args[0], args[1]
        TERNARY,   // args[0] ? args[1] : args[2]
        CALL,      // text = function, args
        CONSTRUCT, // type(args)
        CAST,      // (type) args[0]
        MEMBER,    // args[0] . text
        INDEX,     // args[0] [ args[1] ]
        INITLIST   // { args }
    };
    Kind kind = LITERAL;
    std::string text;
    TokenKind literalKind = TOKEN_INT;
    Type type;
    std::vector<ExprPtr> args;
    int file = 0;
    int line = 0;
};

// name = value inside < > after a declaration, technique or pass.
struct Annotation
{
    Type type;
    std::string name;
    std::string value;  // a string's text, or the value tokens joined
};

// Name = value inside a pass or a sampler_state block.
struct StateAssignment
{
    std::string name;
    int index = -1;               // Name[index] = ...
    std::vector<Token> value;     // the value tokens, without the ';'
    bool isCompile = false;       // = compile profile entry(args)
    std::string profile;
    std::string entry;
    bool isReference = false;     // = <name>
    std::string reference;
    int file = 0;
    int line = 0;
};

struct VarDecl
{
    Type type;
    std::string name;
    std::string semantic;
    bool isUniform = false;
    bool isStatic = false;
    bool isConst = false;
    bool isIn = false;
    bool isOut = false;
    ExprPtr init;
    std::vector<Annotation> annotations;
    bool hasSamplerState = false;
    std::vector<StateAssignment> samplerStates;
    int file = 0;
    int line = 0;
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;

struct Stmt
{
    enum Kind
    {
        BLOCK,
        DECL,
        EXPR,
        IF,
        FOR,
        WHILE,
        DO,
        RETURN,
        BREAK,
        CONTINUE,
        DISCARD,
        EMPTY
    };
    Kind kind = EMPTY;
    std::vector<StmtPtr> body;   // BLOCK
    std::vector<VarDecl> decls;  // DECL
    ExprPtr expr;                // EXPR, RETURN, the condition of IF, FOR, WHILE, DO
    ExprPtr step;                // FOR
    StmtPtr init;                // FOR
    StmtPtr then;                // IF, FOR, WHILE, DO
    StmtPtr otherwise;           // IF
    int file = 0;
    int line = 0;
};

struct Function
{
    Type returnType;
    std::string name;
    std::string semantic;
    std::vector<VarDecl> params;
    StmtPtr body;  // null for a prototype
    int file = 0;
    int line = 0;
};

struct StructDecl
{
    std::string name;
    std::vector<VarDecl> fields;
    int file = 0;
    int line = 0;
};

struct Pass
{
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<StateAssignment> states;
};

struct Technique
{
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<Pass> passes;
};

// A parsed Cg file or effect: its top-level items in source order.
struct TranslationUnit
{
    enum ItemKind
    {
        ITEM_STRUCT,
        ITEM_VARIABLE,
        ITEM_FUNCTION
    };
    struct Item
    {
        ItemKind kind;
        size_t index;
    };
    std::vector<Item> items;
    std::vector<StructDecl> structs;
    std::vector<VarDecl> globals;
    std::vector<Function> functions;
    std::vector<Technique> techniques;
    std::vector<Annotation> annotations;  // of the effect itself (none in Cg text)

    const StructDecl* findStruct(const std::string& name) const
    {
        for (const StructDecl& s : structs)
            if (s.name == name)
                return &s;
        return nullptr;
    }
};

} // namespace quarn::cg
