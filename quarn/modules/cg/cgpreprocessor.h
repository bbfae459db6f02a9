#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quarn/modules/cg/cgtoken.h"

namespace quarn::cg {

// The preprocessor of the front end: #include through a resolver (the
// context's include strings and callback), object-like #define and #undef,
// #if/#ifdef/#ifndef/#elif/#else/#endif with defined() and integer
// arithmetic, #pragma (ignored) and #error. Function-like macros and token
// pasting are refused.
class CgPreprocessor
{
public:
    // Gives the text of an included file, or nothing when it does not exist.
    using IncludeResolver = std::function<std::optional<std::string>(const std::string& name)>;

    explicit CgPreprocessor(IncludeResolver resolver = {});

    void define(const std::string& name, const std::string& value = "1");

    // The tokens of the main text after preprocessing; CgCompileError on faults.
    TokenList run(const std::string& text, const std::string& name = "");

    // The file names of the token locations: 0 is the main text.
    const std::vector<std::string>& getFileNames() const { return m_fileNames; }

private:
    struct Macro
    {
        TokenList body;
    };

    void processFile(const std::string& text, int depth, TokenList& out);
    void directive(const TokenList& line, int depth, TokenList& out);
    void include(const TokenList& line, int depth, TokenList& out);
    bool evaluate(const TokenList& line);
    void expand(const TokenList& in, TokenList& out, std::vector<std::string>& active, int depth);
    bool active() const;

    IncludeResolver m_resolver;
    std::map<std::string, Macro> m_macros;
    std::vector<std::string> m_fileNames;
    // One entry per open #if: whether its current branch is taken, whether any
    // branch was taken, whether #else was seen.
    struct Conditional
    {
        bool taking;
        bool taken;
        bool sawElse;
        bool parentActive;
    };
    std::vector<Conditional> m_conditionals;
};

} // namespace quarn::cg
