/*
 * Turns Cg source text into one flat token list, with includes spliced in, macros replaced and the
 * branches of conditionals chosen. CgPreprocessor::run() hands the main text to processFile(),
 * which cuts it into lines and sends each either to directive() or, when no skipped conditional
 * encloses it, to expand(). An #include leads back into processFile(), so all files share the
 * macro table, the conditional stack and the output list. Conditions go through evaluate(), which
 * settles defined, expands macros and leaves the arithmetic to ConditionEvaluator. Faults end the
 * run with a CgCompileError.
 */
#include "quarn/modules/cg/cgpreprocessor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "quarn/modules/cg/cgcompileerror.h"
#include "quarn/modules/cg/cglexer.h"

namespace quarn::cg {

namespace {

// Bounds that keep hostile text from exhausting the process.
const int MAX_INCLUDE_DEPTH = 32;
const int MAX_EXPANSION_DEPTH = 64;
const size_t MAX_TOKENS = 1u << 20;

// Integer expressions of #if, evaluated with wrapping arithmetic.
class ConditionEvaluator
{
public:
    // Only a reference is kept, so the list must outlive the evaluator; evaluate() passes a local.
    explicit ConditionEvaluator(const TokenList& tokens) : m_tokens(tokens) {}

    int64_t run()
    {
        int64_t value = ternary();
        if (m_pos != m_tokens.size())
            fail("unexpected '" + m_tokens[m_pos].text + "' in #if");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& message) const
    {
        const Token& at = m_tokens.empty() ? Token() : m_tokens[std::min(m_pos, m_tokens.size() - 1)];
        throw CgCompileError(at.file, at.line, message);
    }

    bool accept(const char* punct)
    {
        if (m_pos < m_tokens.size() && m_tokens[m_pos].is(punct)) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Signed overflow is undefined in C++, so arithmetic is done unsigned and brought back here: 0
    // - 1 becomes all ones and returns as -1.
    static int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

    int64_t ternary()
    {
        int64_t c = binary(0);
        if (accept("?")) {
            int64_t a = ternary();
            if (!accept(":"))
                fail("expected ':' in #if");
            int64_t b = ternary();
            return c ? a : b;
        }
        return c;
    }

    static int precedence(const std::string& op)
    {
        static const char* levels[][4] = {{"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="},
                                          {"<", ">", "<=", ">="}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        // The row number is the precedence, 0 binding loosest: '+' gives 8 and '*' gives 9. Short
        // rows are padded with null pointers, which must be skipped before comparing.
        for (int i = 0; i < 10; ++i)
            for (const char* o : levels[i])
                if (o && op == o)
                    return i;
        return -1;
    }

    // Climbs one level per call, so tighter operators are consumed first: in '1 + 2 * 3' level 8
    // holds 1, and its right side, read at level 9, comes back as 6. The loop makes operators of
    // one level group from the left, so 8 - 3 - 2 is 3.
    int64_t binary(int level)
    {
        if (level == 10)
            return unary();
        int64_t left = binary(level + 1);
        while (m_pos < m_tokens.size() && m_tokens[m_pos].kind == TOKEN_PUNCT &&
               precedence(m_tokens[m_pos].text) == level) {
            std::string op = m_tokens[m_pos++].text;
            int64_t right = binary(level + 1);
            uint64_t l = static_cast<uint64_t>(left), r = static_cast<uint64_t>(right);
            // Shift counts keep just their low six bits, since shifting a 64-bit value by 64 or
            // more is undefined: 1 << 65 gives 2.
            if (op == "||") left = left || right;
            else if (op == "&&") left = left && right;
            else if (op == "|") left = wrap(l | r);
            else if (op == "^") left = wrap(l ^ r);
            else if (op == "&") left = wrap(l & r);
            else if (op == "==") left = left == right;
            else if (op == "!=") left = left != right;
            else if (op == "<") left = left < right;
            else if (op == ">") left = left > right;
            else if (op == "<=") left = left <= right;
            else if (op == ">=") left = left >= right;
            else if (op == "<<") left = wrap(l << (r & 63));
            else if (op == ">>") left = wrap(l >> (r & 63));
            else if (op == "+") left = wrap(l + r);
            else if (op == "-") left = wrap(l - r);
            else if (op == "*") left = wrap(l * r);
            else {
                if (right == 0)
                    fail("division by zero in #if");
                // The smallest int64_t divided by -1 doesn't fit in the type, so this divisor is
                // handled as a wrapping negation with remainder 0.
                if (right == -1)
                    left = op == "/" ? wrap(0 - l) : 0;
                else
                    left = op == "/" ? left / right : left % right;
            }
        }
        return left;
    }

    // Operator chains and parentheses both recurse through here, so the counter grows with nesting
    // and falls again on return; a throw abandons the evaluator, so it needs no reset.
    int64_t unary()
    {
        if (++m_depth > 200)
            fail("#if expression nested too deeply");
        int64_t value;
        if (accept("!"))
            value = !unary();
        else if (accept("-"))
            value = wrap(0 - static_cast<uint64_t>(unary()));
        else if (accept("+"))
            value = unary();
        else if (accept("~"))
            value = wrap(~static_cast<uint64_t>(unary()));
        else if (accept("(")) {
            value = ternary();
            if (!accept(")"))
                fail("expected ')' in #if");
        } else if (m_pos < m_tokens.size() && m_tokens[m_pos].kind == TOKEN_INT) {
            // Base 0 reads the prefix: 0x10 is 16 and 010 is 8. A number too big for 64 bits
            // saturates at the unsigned maximum, which wraps to -1.
            value = wrap(std::strtoull(m_tokens[m_pos++].text.c_str(), nullptr, 0));
        } else if (m_pos < m_tokens.size() && m_tokens[m_pos].kind == TOKEN_IDENTIFIER) {
            ++m_pos;  // an undefined name counts as 0
            value = 0;
        } else {
            fail("invalid #if expression");
        }
        --m_depth;
        return value;
    }

    const TokenList& m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

} // namespace

CgPreprocessor::CgPreprocessor(IncludeResolver resolver) : m_resolver(std::move(resolver)) {}

// Lexed at once under file 0; expand() later replaces the location with that of the use. run()
// doesn't clear the macros, so definitions made before it apply to it, and a repeated name takes
// the new body.
void CgPreprocessor::define(const std::string& name, const std::string& value)
{
    m_macros[name].body = lexCg(value, 0);
}

TokenList CgPreprocessor::run(const std::string& text, const std::string& name)
{
    m_fileNames.assign(1, name);
    m_conditionals.clear();
    TokenList out;
    processFile(text, 0, out);
    Token end;
    end.kind = TOKEN_END;
    end.line = out.empty() ? 1 : out.back().line;
    end.file = out.empty() ? 0 : out.back().file;
    out.push_back(end);
    return out;
}

bool CgPreprocessor::active() const
{
    // Checking the innermost entry is enough, as it recorded on opening whether everything around
    // it was active.
    return m_conditionals.empty() || (m_conditionals.back().taking && m_conditionals.back().parentActive);
}

void CgPreprocessor::processFile(const std::string& text, int depth, TokenList& out)
{
    int file = static_cast<int>(m_fileNames.size()) - 1;
    TokenList tokens = lexCg(text, file);
    size_t openConditionals = m_conditionals.size();
    size_t i = 0;
    while (i < tokens.size()) {
        size_t end = i + 1;
        while (end < tokens.size() && !tokens[end].startOfLine)
            ++end;
        TokenList line(tokens.begin() + i, tokens.begin() + end);
        // Directives are handled even in skipped text, since a nested #if and its #endif must
        // still be paired there.
        if (line.front().kind == TOKEN_HASH) {
            directive(line, depth, out);
        } else if (active()) {
            std::vector<std::string> expanding;
            expand(line, out, expanding, 0);
        }
        i = end;
    }
    // A conditional has to close in the file that opened it, so the count must be back at its
    // starting value.
    if (m_conditionals.size() != openConditionals) {
        int line = tokens.empty() ? 1 : tokens.back().line;
        throw CgCompileError(file, line, "unterminated #if");
    }
}

void CgPreprocessor::directive(const TokenList& line, int depth, TokenList& out)
{
    const Token& hash = line.front();
    if (line.size() == 1)
        return;  // a lone '#' is an empty directive
    const std::string& name = line[1].text;
    auto fail = [&](const std::string& message) { throw CgCompileError(hash.file, hash.line, message); };
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        bool parent = active();
        bool value = false;
        // Inside skipped text the condition isn't evaluated, so it can't raise an error, but an
        // entry is still pushed for the matching #endif.
        if (parent) {
            if (name == "if") {
                value = evaluate(TokenList(line.begin() + 2, line.end()));
            } else {
                if (line.size() < 3 || line[2].kind != TOKEN_IDENTIFIER)
                    fail("#" + name + " needs a name");
                value = m_macros.count(line[2].text) == (name == "ifdef" ? 1u : 0u);
            }
        }
        m_conditionals.push_back({value, value, false, parent});
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        if (m_conditionals.empty())
            fail("#" + name + " without #if");
        Conditional& c = m_conditionals.back();
        if (name == "endif") {
            m_conditionals.pop_back();
            return;
        }
        if (c.sawElse)
            fail("#" + name + " after #else");
        if (name == "else") {
            c.sawElse = true;
            c.taking = !c.taken;
        } else {
            // evaluate() runs only if no earlier branch was taken and the surroundings are active.
            // For '#if 0', '#elif 1', '#else' the flag taken goes from false to true at #elif,
            // which makes #else skip.
            c.taking = !c.taken && c.parentActive && evaluate(TokenList(line.begin() + 2, line.end()));
        }
        c.taken = c.taken || c.taking;
        return;
    }
    if (!active())
        return;
    if (name == "include") {
        include(line, depth, out);
    } else if (name == "define") {
        if (line.size() < 3 || line[2].kind != TOKEN_IDENTIFIER)
            fail("#define needs a name");
        // A space decides: 'F(x)' is refused, while 'F (x)' defines F with the body '(x)'.
        if (line.size() > 3 && line[3].is("(") && !line[3].spaceBefore)
            fail("function-like macros are not supported");
        Macro macro;
        macro.body.assign(line.begin() + 3, line.end());
        for (const Token& t : macro.body)
            if (t.is("#"))
                fail("'#' and '##' in macros are not supported");
        m_macros[line[2].text] = std::move(macro);
    } else if (name == "undef") {
        if (line.size() < 3 || line[2].kind != TOKEN_IDENTIFIER)
            fail("#undef needs a name");
        m_macros.erase(line[2].text);
    } else if (name == "pragma" || name == "line") {
        // nothing to do: pragmas of other compilers and line renumbering are ignored
    } else if (name == "error") {
        std::string message;
        for (size_t i = 2; i < line.size(); ++i)
            message += (i > 2 ? " " : "") + line[i].text;
        fail("#error " + message);
    } else {
        fail("unknown directive #" + name);
    }
}

void CgPreprocessor::include(const TokenList& line, int depth, TokenList& out)
{
    const Token& hash = line.front();
    std::string name;
    if (line.size() >= 3 && line[2].kind == TOKEN_STRING) {
        name = line[2].text;
    } else if (line.size() >= 3 && line[2].is("<")) {
        // The name between angle brackets arrives as separate tokens, whose texts are joined
        // without spaces.
        size_t i = 3;
        while (i < line.size() && !line[i].is(">"))
            name += line[i++].text;
        if (i == line.size())
            throw CgCompileError(hash.file, hash.line, "#include needs a closing '>'");
    } else {
        throw CgCompileError(hash.file, hash.line, "#include needs a file name");
    }
    // The main text has depth 0, so 32 nested levels are allowed. A file that includes itself with
    // no condition to stop it ends here.
    if (depth >= MAX_INCLUDE_DEPTH)
        throw CgCompileError(hash.file, hash.line, "#include nested too deeply");
    std::optional<std::string> text;
    if (m_resolver && !name.empty())
        text = m_resolver(name);
    if (!text)
        throw CgCompileError(hash.file, hash.line, "cannot open include file \"" + name + "\"");
    // Each inclusion adds its own entry, even for a repeated name; it must be last when
    // processFile() starts, which takes its file number from there.
    m_fileNames.push_back(name);
    processFile(*text, depth + 1, out);
}

bool CgPreprocessor::evaluate(const TokenList& line)
{
    // defined X and defined(X) are resolved before macros expand.
    TokenList resolved;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i].isWord("defined")) {
            size_t j = i + 1;
            bool paren = j < line.size() && line[j].is("(");
            if (paren)
                ++j;
            if (j >= line.size() || line[j].kind != TOKEN_IDENTIFIER)
                throw CgCompileError(line[i].file, line[i].line, "defined needs a name");
            // The copy keeps the location of 'defined'. Were macros expanded first, a name defined
            // as 0 would turn 'defined X' into 'defined 0'.
            Token value = line[i];
            value.kind = TOKEN_INT;
            value.text = std::string(1, m_macros.count(line[j].text) ? '1' : '0');
            resolved.push_back(value);
            if (paren) {
                ++j;
                if (j >= line.size() || !line[j].is(")"))
                    throw CgCompileError(line[i].file, line[i].line, "expected ')' after defined");
            }
            // j stands on the last token used, the name or the ')', and the loop steps past it.
            i = j;
        } else {
            resolved.push_back(line[i]);
        }
    }
    TokenList expanded;
    std::vector<std::string> expanding;
    expand(resolved, expanded, expanding, 0);
    if (expanded.empty()) {
        const Token& at = line.empty() ? Token() : line.front();
        throw CgCompileError(at.file, at.line, "#if needs an expression");
    }
    return ConditionEvaluator(expanded).run() != 0;
}

void CgPreprocessor::expand(const TokenList& in, TokenList& out, std::vector<std::string>& expanding, int depth)
{
    if (depth > MAX_EXPANSION_DEPTH)
        throw CgCompileError(in.empty() ? 0 : in.front().file, in.empty() ? 0 : in.front().line,
                             "macro expansion nested too deeply");
    for (const Token& token : in) {
        auto macro = token.kind == TOKEN_IDENTIFIER ? m_macros.find(token.text) : m_macros.end();
        // A name already being replaced is left alone, which ends self-reference: with A defined
        // as 'A + 1', A becomes 'A + 1' and stops.
        if (macro != m_macros.end() &&
            std::find(expanding.begin(), expanding.end(), token.text) == expanding.end()) {
            // The expansion takes the place of the name, so its tokens carry
            // the name's location.
            TokenList body = macro->second.body;
            for (Token& t : body) {
                t.file = token.file;
                t.line = token.line;
                t.startOfLine = false;
            }
            expanding.push_back(token.text);
            expand(body, out, expanding, depth + 1);
            expanding.pop_back();
        } else {
            out.push_back(token);
            out.back().startOfLine = false;
        }
        // Nested calls and included files add to the same list, so the bound covers the whole
        // program; a condition fills a list of its own.
        if (out.size() > MAX_TOKENS)
            throw CgCompileError(token.file, token.line, "program too large");
    }
}

} // namespace quarn::cg
