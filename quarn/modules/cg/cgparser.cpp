/*
 * A recursive descent parser that builds a TranslationUnit of structs, globals, functions and
 * techniques from Cg tokens. parseCg makes sure the list ends in an end token and runs a Parser
 * over it, in which the grammar rules are methods that consume their tokens and build nodes. They
 * share one read position and the unit under construction, which also serves as the table of
 * struct types: a struct name counts as a type once its declaration is complete, so source order
 * matters. Names of variables and functions are not resolved here. The first error throws
 * CgCompileError and ends the parse.
 */
#include "quarn/modules/cg/cgparser.h"

#include <set>

#include "quarn/modules/cg/cgcompileerror.h"

namespace quarn::cg {

namespace {

// Limits the Depth objects alive at once, not the brackets in the source. A nested block costs two
// levels, one in statement() and one in block(); a parenthesised expression costs at least two, in
// assignment() and unary().
const int MAX_NESTING = 200;

// Accepts 1 to 4, the dimensions a vector or matrix name can carry, and leaves value untouched
// otherwise.
bool parseDigit(char c, int& value)
{
    if (c < '1' || c > '4')
        return false;
    value = c - '0';
    return true;
}

// Keeps a reference to the tokens, so the list must outlive the parser, and it must not be empty
// and must end in TOKEN_END. References from peek() and next() point into that list and stay valid
// while the position moves, which is why rules can go on using a token they have consumed.
class Parser
{
public:
    explicit Parser(const TokenList& tokens) : m_tokens(tokens) {}

    TranslationUnit run()
    {
        while (!atEnd())
            topLevel();
        // Moves the unit out, so a parser can run once.
        return std::move(m_unit);
    }

private:
    // ---- token helpers
    const Token& peek(size_t ahead = 0) const
    {
        // Clamping makes lookahead near the end see the end token again. With an empty list size()
        // - 1 would wrap around; parseCg rules that out.
        size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
        return m_tokens[i];
    }
    bool atEnd() const { return peek().kind == TOKEN_END; }
    const Token& next()
    {
        const Token& t = peek();
        // The end token is not stepped over, so next() at the end returns it again. A loop that
        // skips arbitrary tokens has to test atEnd() or it would not finish.
        if (m_pos < m_tokens.size() - 1)
            ++m_pos;
        return t;
    }
    bool accept(const char* punct)
    {
        if (peek().is(punct)) {
            next();
            return true;
        }
        return false;
    }
    bool acceptWord(const char* word)
    {
        if (peek().isWord(word)) {
            next();
            return true;
        }
        return false;
    }
    // The noreturn attribute lets rules such as type() and primary() finish with a failure and no
    // return statement.
    [[noreturn]] void fail(const std::string& message, const Token& at) const
    {
        throw CgCompileError(at.file, at.line, message);
    }
    [[noreturn]] void fail(const std::string& message) const { fail(message, peek()); }
    [[noreturn]] void unexpected() const
    {
        const Token& t = peek();
        fail(t.kind == TOKEN_END ? std::string("syntax error at end of file")
                                 : "syntax error, unexpected '" + t.text + "'");
    }
    void expect(const char* punct)
    {
        if (!accept(punct))
            fail(std::string("expected '") + punct + "' before '" +
                 (peek().kind == TOKEN_END ? std::string("end of file") : peek().text) + "'");
    }
    std::string identifier()
    {
        if (peek().kind != TOKEN_IDENTIFIER)
            unexpected();
        return next().text;
    }
    // Counts one level of nesting for as long as it lives, so that deep recursion ends in a
    // compile error at MAX_NESTING.
    struct Depth
    {
        explicit Depth(Parser& p) : parser(p)
        {
            if (++parser.m_depth > MAX_NESTING)
                parser.fail("program nested too deeply");
        }
        ~Depth() { --parser.m_depth; }
        Parser& parser;
    };

    // ---- types
    bool isTypeName(const Token& t) const
    {
        if (t.kind != TOKEN_IDENTIFIER)
            return false;
        // findStruct sees the structs already added to the unit, and structDecl() adds one after
        // its closing semicolon, so a struct's name is not yet a type inside its own body.
        return builtinType(t.text).has_value() || m_unit.findStruct(t.text) != nullptr;
    }

    Type type()
    {
        const Token& t = peek();
        if (t.kind == TOKEN_IDENTIFIER) {
            if (auto b = builtinType(t.text)) {
                next();
                return *b;
            }
            if (m_unit.findStruct(t.text)) {
                next();
                Type s;
                s.base = BASE_STRUCT;
                s.structName = t.text;
                return s;
            }
        }
        fail("unknown type '" + t.text + "'");
    }

    // Expects the opening bracket to be consumed already and consumes the closing one itself.
    int arraySize()
    {
        const Token& t = peek();
        if (t.kind != TOKEN_INT)
            fail("array size must be an integer constant");
        next();
        // Base 0 follows the C prefixes, so "0x10" is 16 and "010" is 8. A number too large for
        // long comes back as LONG_MAX and fails the range check below.
        long value = std::strtol(t.text.c_str(), nullptr, 0);
        if (value <= 0 || value > 4096)
            fail("invalid array size '" + t.text + "'", t);
        expect("]");
        return static_cast<int>(value);
    }

    // ---- modifiers shared by globals, parameters and locals
    struct Modifiers
    {
        bool isUniform = false, isStatic = false, isConst = false, isIn = false, isOut = false;
    };
    // Takes modifiers in any order and number until another token appears. inout sets both isIn
    // and isOut, while extern, inline and shared are consumed without being recorded.
    Modifiers modifiers()
    {
        Modifiers m;
        while (true) {
            if (acceptWord("uniform")) m.isUniform = true;
            else if (acceptWord("static")) m.isStatic = true;
            else if (acceptWord("const")) m.isConst = true;
            else if (acceptWord("in")) m.isIn = true;
            else if (acceptWord("out")) m.isOut = true;
            else if (acceptWord("inout")) m.isIn = m.isOut = true;
            else if (acceptWord("extern") || acceptWord("inline") || acceptWord("shared")) {
            } else if (peek().isWord("varying") || peek().isWord("volatile") || peek().isWord("typedef"))
                fail("'" + peek().text + "' is not supported");
            else
                return m;
        }
    }
    static void apply(const Modifiers& m, VarDecl& d)
    {
        d.isUniform = m.isUniform;
        d.isStatic = m.isStatic;
        d.isConst = m.isConst;
        d.isIn = m.isIn;
        d.isOut = m.isOut;
    }

    // ---- top level
    void topLevel()
    {
        if (accept(";"))
            return;
        if (peek().isWord("struct")) {
            structDecl();
            return;
        }
        if (peek().isWord("technique") || peek().isWord("technique10")) {
            technique();
            return;
        }
        Modifiers m = modifiers();
        const Token& start = peek();
        Type t = type();
        if (peek().kind != TOKEN_IDENTIFIER)
            unexpected();
        // The type is consumed by now, so the current token is the name and a parenthesis behind
        // it marks a function. The modifiers read above are not passed on to function().
        if (peek(1).is("(")) {
            function(t, start);
            return;
        }
        // One type can serve several declarators: "float a, b[2];" takes two rounds, and the array
        // size goes into the declarator's own copy of the type.
        while (true) {
            VarDecl d;
            apply(m, d);
            declarator(t, d, true);
            // Records the index the global is about to get, so this has to come before the
            // push_back below. The items list keeps the source order across the separate lists of
            // structs, globals and functions.
            m_unit.items.push_back({TranslationUnit::ITEM_VARIABLE, m_unit.globals.size()});
            m_unit.globals.push_back(std::move(d));
            if (accept(";"))
                return;
            expect(",");
        }
    }

    void structDecl()
    {
        const Token& start = next();
        StructDecl s;
        s.file = start.file;
        s.line = start.line;
        s.name = identifier();
        // type() tries built-in names first, so a struct sharing one could not be referred to.
        if (builtinType(s.name) || m_unit.findStruct(s.name))
            fail("redefinition of '" + s.name + "'");
        expect("{");
        while (!accept("}")) {
            Modifiers m = modifiers();
            if (m.isUniform || m.isStatic || m.isIn || m.isOut)
                fail("storage modifiers are not allowed on struct members");
            Type t = type();
            while (true) {
                VarDecl d;
                declarator(t, d, false);
                if (d.init)
                    fail("struct members cannot have initializers");
                s.fields.push_back(std::move(d));
                if (accept(";"))
                    break;
                expect(",");
            }
        }
        expect(";");
        m_unit.items.push_back({TranslationUnit::ITEM_STRUCT, m_unit.structs.size()});
        m_unit.structs.push_back(std::move(s));
    }

    // name [N] : SEMANTIC < annotations > = init
    void declarator(const Type& t, VarDecl& d, bool global)
    {
        // Kept because the error about a missing initializer list is raised after the whole
        // declarator has been read and should still point at the name.
        const Token& nameToken = peek();
        d.file = nameToken.file;
        d.line = nameToken.line;
        d.name = identifier();
        d.type = t;
        bool unsized = false;
        if (accept("[")) {
            // "name[] = { ... }" takes its size from the initializer list.
            unsized = accept("]");
            if (!unsized)
                d.type.arraySize = arraySize();
            if (peek().is("["))
                fail("arrays of arrays are not supported");
        }
        if (accept(":"))
            d.semantic = semantic();
        // For fields, parameters and locals the < is left in place, and the caller then fails on
        // it as an unexpected token.
        if (peek().is("<") && global)
            d.annotations = annotations();
        if (accept("=")) {
            if (d.type.base == BASE_STRING && peek().kind == TOKEN_STRING) {
                // Strings only describe effects; no program reads their value.
                next();
            } else if (peek().isWord("sampler_state")) {
                if (!d.type.isSampler())
                    fail("sampler_state needs a sampler");
                next();
                d.hasSamplerState = true;
                d.samplerStates = stateBlock();
            } else {
                d.init = initializer();
            }
        }
        if (unsized) {
            if (!d.init || d.init->kind != Expr::INITLIST)
                fail("an array without a size needs an initializer list", nameToken);
            // Counts the outermost elements, so "float2 a[] = {{1, 2}, {3, 4}};" gets size 2.
            // initializer() has already refused an empty list, so the size is at least 1.
            d.type.arraySize = static_cast<int>(d.init->args.size());
        }
    }

    std::string semantic()
    {
        if (acceptWord("register")) {
            // Register bindings have no meaning for GLSL; the semantic is empty.
            expect("(");
            while (!accept(")")) {
                if (atEnd())
                    unexpected();
                next();
            }
            return "";
        }
        return identifier();
    }

    // Keeps each value as text, its tokens joined without spaces: "float3 c = {1, 0, 0};" gives
    // the value "{1,0,0}".
    std::vector<Annotation> annotations()
    {
        expect("<");
        std::vector<Annotation> list;
        while (!accept(">")) {
            Annotation a;
            a.type = type();
            a.name = identifier();
            expect("=");
            // Tracks braces so that a semicolon inside them is part of the value and does not end
            // the annotation.
            int depth = 0;
            while (!(depth == 0 && peek().is(";"))) {
                if (atEnd())
                    unexpected();
                if (peek().is("{"))
                    ++depth;
                if (peek().is("}"))
                    --depth;
                const Token& t = next();
                if (t.kind == TOKEN_STRING && a.value.empty())
                    a.value = t.text;
                else
                    a.value += t.text;
            }
            expect(";");
            list.push_back(std::move(a));
        }
        return list;
    }

    // { Name = value; Name[i] = value; ... }
    std::vector<StateAssignment> stateBlock()
    {
        // Serves both sampler_state blocks and passes. The right side has one of three forms: a
        // compile call, a name in angle brackets, or raw tokens that are collected in value
        // without being parsed.
        expect("{");
        std::vector<StateAssignment> states;
        while (!accept("}")) {
            StateAssignment s;
            const Token& nameToken = peek();
            s.file = nameToken.file;
            s.line = nameToken.line;
            s.name = identifier();
            if (accept("[")) {
                const Token& t = next();
                if (t.kind != TOKEN_INT)
                    fail("state index must be an integer", t);
                // The mask keeps the index between 0 and 65535, so the conversion from long to int
                // loses nothing.
                s.index = static_cast<int>(std::strtol(t.text.c_str(), nullptr, 0) & 0xffff);
                expect("]");
            }
            expect("=");
            if (acceptWord("compile")) {
                s.isCompile = true;
                s.profile = identifier();
                s.entry = identifier();
                expect("(");
                if (!peek().is(")"))
                    fail("arguments to compiled programs are not supported");
                expect(")");
            } else if (accept("<")) {
                s.isReference = true;
                s.reference = identifier();
                expect(">");
            } else {
                int depth = 0;
                while (!(depth == 0 && peek().is(";"))) {
                    // A closing brace here means the semicolon was left out; stopping at it keeps
                    // the value from swallowing whatever follows the block.
                    if (atEnd() || peek().is("}"))
                        unexpected();
                    if (peek().is("("))
                        ++depth;
                    if (peek().is(")"))
                        --depth;
                    s.value.push_back(next());
                }
                if (s.value.empty())
                    fail("missing value of state '" + s.name + "'");
            }
            expect(";");
            states.push_back(std::move(s));
        }
        return states;
    }

    // Names of techniques and passes are optional, and so are their annotations and the semicolon
    // after the technique's closing brace.
    void technique()
    {
        next();
        Technique t;
        if (peek().kind == TOKEN_IDENTIFIER)
            t.name = next().text;
        if (peek().is("<"))
            t.annotations = annotations();
        expect("{");
        while (!accept("}")) {
            if (!acceptWord("pass"))
                unexpected();
            Pass p;
            if (peek().kind == TOKEN_IDENTIFIER)
                p.name = next().text;
            if (peek().is("<"))
                p.annotations = annotations();
            p.states = stateBlock();
            t.passes.push_back(std::move(p));
        }
        accept(";");
        m_unit.techniques.push_back(std::move(t));
    }

    // Starts with the position on the function's name. The start token is the first one of the
    // return type and supplies the function's file and line.
    void function(const Type& returnType, const Token& start)
    {
        Function f;
        f.returnType = returnType;
        f.file = start.file;
        f.line = start.line;
        f.name = identifier();
        expect("(");
        // Skips the void of "f(void)". The second lookahead lets "f(void x)" go on to the loop
        // below, which has its own message for it.
        if (peek().isWord("void") && peek(1).is(")"))
            next();
        if (!accept(")")) {
            while (true) {
                Modifiers m = modifiers();
                if (m.isStatic)
                    fail("parameters cannot be static");
                VarDecl d;
                apply(m, d);
                Type t = type();
                declarator(t, d, false);
                if (d.init)
                    fail("default arguments are not supported");
                if (t.base == BASE_VOID)
                    fail("parameter '" + d.name + "' cannot be void");
                f.params.push_back(std::move(d));
                if (accept(")"))
                    break;
                expect(",");
            }
        }
        if (accept(":"))
            f.semantic = semantic();
        // A prototype ends in a semicolon and leaves body unset. It is added to the functions all
        // the same, so a name can occur there more than once.
        if (!accept(";"))
            f.body = block();
        m_unit.items.push_back({TranslationUnit::ITEM_FUNCTION, m_unit.functions.size()});
        m_unit.functions.push_back(std::move(f));
    }

    // ---- statements
    StmtPtr block()
    {
        Depth depth(*this);
        StmtPtr s = make(Stmt::BLOCK);
        expect("{");
        while (!accept("}")) {
            if (atEnd())
                unexpected();
            s->body.push_back(statement());
        }
        return s;
    }

    // Takes file and line from the current token, so a rule that wants the position of its keyword
    // calls this before consuming it.
    StmtPtr make(Stmt::Kind kind)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->file = peek().file;
        s->line = peek().line;
        return s;
    }

    // Decides by lookahead without consuming anything. Modifiers that declaration() refuses count
    // as a start too, so "uniform float x;" in a body gets a message about storage modifiers
    // instead of a syntax error.
    bool startsDeclaration() const
    {
        const Token& t = peek();
        if (t.isWord("const") || t.isWord("static") || t.isWord("uniform") || t.isWord("in") ||
            t.isWord("out") || t.isWord("inout"))
            return true;
        // float3(...) is a constructor, not a declaration.
        return isTypeName(t) && !peek(1).is("(");
    }

    // Leaves the semicolon to the caller, because plain statements and the header of a for loop
    // both use this.
    StmtPtr declaration()
    {
        StmtPtr s = make(Stmt::DECL);
        Modifiers m = modifiers();
        if (m.isUniform || m.isIn || m.isOut)
            fail("storage modifiers are not allowed on local variables");
        Type t = type();
        while (true) {
            VarDecl d;
            apply(m, d);
            declarator(t, d, false);
            if (d.hasSamplerState)
                fail("sampler_state is only allowed at global scope");
            s->decls.push_back(std::move(d));
            if (!accept(","))
                break;
        }
        return s;
    }

    StmtPtr statement()
    {
        Depth depth(*this);
        if (peek().is("{"))
            return block();
        if (accept(";"))
            return make(Stmt::EMPTY);
        if (peek().isWord("if")) {
            StmtPtr s = make(Stmt::IF);
            next();
            expect("(");
            s->expr = expression();
            expect(")");
            s->then = statement();
            // The branch above has already taken any else it could, so an else belongs to the
            // nearest if.
            if (acceptWord("else"))
                s->otherwise = statement();
            return s;
        }
        if (peek().isWord("for")) {
            StmtPtr s = make(Stmt::FOR);
            next();
            expect("(");
            // Each part of the header may be empty, which leaves init, expr or step unset; an
            // unset expr is a loop without a condition.
            if (!peek().is(";")) {
                if (startsDeclaration()) {
                    s->init = declaration();
                } else {
                    s->init = make(Stmt::EXPR);
                    s->init->expr = expression();
                }
            }
            expect(";");
            if (!peek().is(";"))
                s->expr = expression();
            expect(";");
            if (!peek().is(")"))
                s->step = expression();
            expect(")");
            s->then = statement();
            return s;
        }
        if (peek().isWord("while")) {
            StmtPtr s = make(Stmt::WHILE);
            next();
            expect("(");
            s->expr = expression();
            expect(")");
            s->then = statement();
            return s;
        }
        if (peek().isWord("do")) {
            StmtPtr s = make(Stmt::DO);
            next();
            s->then = statement();
            if (!acceptWord("while"))
                unexpected();
            expect("(");
            s->expr = expression();
            expect(")");
            expect(";");
            return s;
        }
        if (peek().isWord("return")) {
            StmtPtr s = make(Stmt::RETURN);
            next();
            if (!peek().is(";"))
                s->expr = expression();
            expect(";");
            return s;
        }
        for (auto [word, kind] : {std::pair{"break", Stmt::BREAK}, std::pair{"continue", Stmt::CONTINUE},
                                  std::pair{"discard", Stmt::DISCARD}}) {
            if (peek().isWord(word)) {
                StmtPtr s = make(kind);
                next();
                expect(";");
                return s;
            }
        }
        // Without this test "switch (x) {" would parse as a call, and the message would complain
        // about a missing semicolon.
        if (peek().isWord("switch") || peek().isWord("goto"))
            fail("'" + peek().text + "' is not supported");
        if (startsDeclaration()) {
            StmtPtr s = declaration();
            expect(";");
            return s;
        }
        StmtPtr s = make(Stmt::EXPR);
        s->expr = expression();
        expect(";");
        return s;
    }

    // ---- expressions
    ExprPtr node(Expr::Kind kind, const Token& at)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->file = at.file;
        e->line = at.line;
        return e;
    }

    ExprPtr initializer()
    {
        if (peek().is("{")) {
            Depth depth(*this);
            ExprPtr list = node(Expr::INITLIST, next());
            while (!accept("}")) {
                // Nested braces recurse. The loop condition also accepts a closing brace right
                // after a comma, so "{1, 2,}" has two elements.
                list->args.push_back(initializer());
                if (accept("}"))
                    break;
                expect(",");
            }
            if (list->args.empty())
                fail("empty initializer list");
            return list;
        }
        return assignment();
    }

    // For places where a comma would be an operator. Argument and initializer lists call
    // assignment() directly, since there the comma separates elements.
    ExprPtr expression()
    {
        ExprPtr e = assignment();
        if (peek().is(","))
            fail("the comma operator is not supported");
        return e;
    }

    // Groups to the right by recursion: "a = b = c" becomes an ASSIGN of a whose right side is the
    // ASSIGN of b and c. Whether the left side can be assigned to is not checked here.
    ExprPtr assignment()
    {
        Depth depth(*this);
        ExprPtr left = ternary();
        static const char* ops[] = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="};
        for (const char* op : ops) {
            if (peek().is(op)) {
                ExprPtr e = node(Expr::ASSIGN, next());
                e->text = op;
                e->args.push_back(std::move(left));
                e->args.push_back(assignment());
                return e;
            }
        }
        return left;
    }

    // Both branches are parsed by assignment() and can hold another ternary, so "a ? b : c ? d :
    // e" reads as a ? b : (c ? d : e).
    ExprPtr ternary()
    {
        ExprPtr cond = binary(0);
        if (peek().is("?")) {
            Depth depth(*this);
            ExprPtr e = node(Expr::TERNARY, next());
            e->args.push_back(std::move(cond));
            e->args.push_back(assignment());
            expect(":");
            e->args.push_back(assignment());
            return e;
        }
        return cond;
    }

    // Returns the level of a binary operator, from 0 for || to 9 for the multiplicative ones. For
    // other tokens it returns -1, which equals no level and so ends the loops in binary().
    static int precedence(const Token& t)
    {
        if (t.kind != TOKEN_PUNCT)
            return -1;
        static const std::vector<std::vector<std::string>> levels = {
            {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">", "<=", ">="},
            {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        for (size_t i = 0; i < levels.size(); ++i)
            for (const std::string& op : levels[i])
                if (t.text == op)
                    return static_cast<int>(i);
        return -1;
    }

    // Parses operands one level tighter and folds operators of its own level to the left, so "a -
    // b - c" becomes (a - b) - c. In "a + b * c" the loop at level 8 takes the +, and binary(9)
    // gathers b * c as its right operand.
    ExprPtr binary(int level)
    {
        // Ten is the number of levels in precedence(); a level added there has to be counted here
        // as well.
        if (level == 10)
            return unary();
        ExprPtr left = binary(level + 1);
        while (precedence(peek()) == level) {
            Depth depth(*this);
            ExprPtr e = node(Expr::BINARY, peek());
            e->text = next().text;
            e->args.push_back(std::move(left));
            e->args.push_back(binary(level + 1));
            left = std::move(e);
        }
        return left;
    }

    ExprPtr unary()
    {
        Depth depth(*this);
        for (const char* op : {"-", "+", "!", "~", "++", "--"}) {
            if (peek().is(op)) {
                ExprPtr e = node(Expr::UNARY, next());
                e->text = op;
                e->args.push_back(unary());
                return e;
            }
        }
        // (type) expression
        if (peek().is("(") && isTypeName(peek(1))) {
            // A type behind the parenthesis can also begin a constructor, as in "(float3(1, 2, 3)
            // * s)". If no closing parenthesis follows the type, the position goes back to the
            // opening one and primary() parses the whole as a grouped expression. Resetting m_pos
            // is enough to undo the attempt, because type() and arraySize() change nothing else.
            size_t save = m_pos;
            const Token& open = next();
            Type t = type();
            if (accept("[")) {
                t.arraySize = arraySize();
            }
            if (accept(")")) {
                ExprPtr e = node(Expr::CAST, open);
                e->type = t;
                // The operand is a unary expression, so "(float)a * b" converts a before
                // multiplying.
                e->args.push_back(unary());
                return e;
            }
            m_pos = save;
        }
        // Postfix operators are applied before the prefix ones collected by the recursion above,
        // so "-a.x" negates a.x.
        return postfix(primary());
    }

    ExprPtr primary()
    {
        const Token& t = peek();
        if (t.kind == TOKEN_INT || t.kind == TOKEN_FLOAT) {
            ExprPtr e = node(Expr::LITERAL, next());
            e->text = t.text;
            e->literalKind = t.kind;
            return e;
        }
        // Tested ahead of the name branch, which would otherwise turn these words into NAME nodes.
        // TOKEN_IDENTIFIER as the literal kind sets them apart from TOKEN_INT and TOKEN_FLOAT
        // literals.
        if (t.isWord("true") || t.isWord("false")) {
            ExprPtr e = node(Expr::LITERAL, next());
            e->text = t.text;
            e->literalKind = TOKEN_IDENTIFIER;
            return e;
        }
        if (accept("(")) {
            // Parentheses get no node of their own; the shape of the tree carries the grouping.
            ExprPtr e = expression();
            expect(")");
            return e;
        }
        if (isTypeName(t) && peek(1).is("(")) {
            ExprPtr e = node(Expr::CONSTRUCT, t);
            e->type = type();
            // type() consumed the type name; this drops the opening parenthesis, behind which
            // arguments() starts.
            next();
            arguments(*e);
            return e;
        }
        // A type name without a parenthesis behind it fits no branch and ends in the syntax error
        // below.
        if (t.kind == TOKEN_IDENTIFIER && !isTypeName(t)) {
            if (peek(1).is("(")) {
                ExprPtr e = node(Expr::CALL, next());
                e->text = t.text;
                next();
                arguments(*e);
                return e;
            }
            ExprPtr e = node(Expr::NAME, next());
            e->text = t.text;
            return e;
        }
        unexpected();
    }

    // Consumes the closing parenthesis. Unlike an initializer list, it refuses a trailing comma,
    // because an argument must follow each comma.
    void arguments(Expr& call)
    {
        if (accept(")"))
            return;
        while (true) {
            call.args.push_back(assignment());
            if (accept(")"))
                return;
            expect(",");
        }
    }

    // Wraps the expression from the inside out: in "a.b[1]" the MEMBER node becomes the first
    // argument of the INDEX node. The operand is args[0] in each case, and the member name or
    // operator goes into text.
    ExprPtr postfix(ExprPtr e)
    {
        while (true) {
            const Token& t = peek();
            if (t.is(".")) {
                next();
                ExprPtr m = node(Expr::MEMBER, t);
                m->text = identifier();
                m->args.push_back(std::move(e));
                e = std::move(m);
            } else if (t.is("[")) {
                next();
                ExprPtr i = node(Expr::INDEX, t);
                i->args.push_back(std::move(e));
                i->args.push_back(expression());
                expect("]");
                e = std::move(i);
            } else if (t.is("++") || t.is("--")) {
                ExprPtr p = node(Expr::POSTFIX, t);
                p->text = next().text;
                p->args.push_back(std::move(e));
                e = std::move(p);
            } else {
                return e;
            }
            if (++m_postfixCount > 4096)
                fail("expression too long");
        }
    }

    const TokenList& m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    int m_postfixCount = 0;
    TranslationUnit m_unit;
};

} // namespace

// Gives the Type of a built-in name, or nullopt for any other, which the parser then looks up as a
// struct or uses as an ordinary identifier; "float5" and "interval" end up that way. half and
// fixed map to BASE_FLOAT, so their lower precision leaves no trace in the Type.
std::optional<Type> builtinType(const std::string& name)
{
    Type t;
    if (name == "void") return t;
    if (name == "sampler1D") { t.base = BASE_SAMPLER1D; return t; }
    if (name == "sampler2D") { t.base = BASE_SAMPLER2D; return t; }
    if (name == "sampler3D") { t.base = BASE_SAMPLER3D; return t; }
    if (name == "samplerCUBE") { t.base = BASE_SAMPLERCUBE; return t; }
    if (name == "sampler") { t.base = BASE_SAMPLER; return t; }
    if (name == "texture" || name == "texture1D" || name == "texture2D" || name == "texture3D" ||
        name == "textureCUBE") {
        t.base = BASE_TEXTURE;
        return t;
    }
    if (name == "string") { t.base = BASE_STRING; return t; }
    std::string rest;
    for (auto [prefix, base] : {std::pair{"float", BASE_FLOAT}, std::pair{"half", BASE_FLOAT},
                                std::pair{"fixed", BASE_FLOAT}, std::pair{"int", BASE_INT},
                                std::pair{"bool", BASE_BOOL}}) {
        std::string p(prefix);
        if (name.compare(0, p.size(), p) == 0) {
            t.base = base;
            rest = name.substr(p.size());
            break;
        }
    }
    // void has returned above, so a base still at BASE_VOID means that no prefix matched.
    if (t.base == BASE_VOID)
        return std::nullopt;
    if (rest.empty())
        return t;
    int a = 0, b = 0;
    // The rest is what follows the prefix: "3" in "float3" sets size 3, while "3x4" in "float3x4"
    // takes the branch below and sets 3 rows, 4 columns and size 1.
    if (rest.size() == 1 && parseDigit(rest[0], a)) {
        t.size = a;
        return t;
    }
    if (rest.size() == 3 && parseDigit(rest[0], a) && rest[1] == 'x' && parseDigit(rest[2], b)) {
        if (a == 1 || b == 1 || t.base != BASE_FLOAT)
            return std::nullopt;  // only float matrices of 2 to 4 rows and columns are supported
        t.rows = a;
        t.cols = b;
        t.size = 1;
        return t;
    }
    return std::nullopt;
}

TranslationUnit parseCg(const TokenList& tokens)
{
    // The test for an empty list comes first, since back() on one is undefined.
    if (tokens.empty() || tokens.back().kind != TOKEN_END) {
        // lexCg appends no end token, so a list straight from it takes this path. The copy is a
        // named local because the parser merely refers to it, and it has to live until run()
        // returns.
        TokenList terminated = tokens;
        terminated.push_back(Token());
        return Parser(terminated).run();
    }
    return Parser(tokens).run();
}

} // namespace quarn::cg
