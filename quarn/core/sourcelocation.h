#pragma once

#include <cstddef>
#include <initializer_list>

// The source position that throw statements and assertions record: this
// file's path relative to the repository (the build maps the prefix away)
// without its extension, its line and the enclosing function's qualified
// name ("quarn::reflect::Property::getValue"), all worked out at compile time.

namespace quarn::core::detail {

template <std::size_t N> struct SourceName
{
    char text[N] = {};
};

// The path with the extension of its last component cut off, at compile time.
// Leading "./" and "../" steps are dropped too: a compiler cache may hand the
// compiler source paths relative to the build folder.
template <std::size_t N>
consteval SourceName<N> stripExtension(const char (&path)[N])
{
    std::size_t start = 0;
    while (start + 1 < N && path[start] == '.') {
        if (path[start + 1] == '/')
            start += 2;
        else if (start + 2 < N && path[start + 1] == '.' && path[start + 2] == '/')
            start += 3;
        else
            break;
    }
    std::size_t base = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (path[i] == '/' || path[i] == '\\')
            base = i + 1;
    std::size_t end = N - 1;
    for (std::size_t i = base; i + 1 < N; ++i)
        if (path[i] == '.')
            end = i;
    SourceName<N> result;
    for (std::size_t i = start; i < end; ++i)
        result.text[i - start] = path[i];
    return result;
}

consteval bool isIdentifierCharacter(char c)
{
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

consteval std::size_t textLength(const char* text)
{
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

consteval std::size_t findText(const char* text, std::size_t length, const char* pattern)
{
    const std::size_t patternLength = textLength(pattern);
    for (std::size_t i = 0; i + patternLength <= length; ++i) {
        std::size_t j = 0;
        while (j < patternLength && text[i + j] == pattern[j])
            ++j;
        if (j == patternLength)
            return i;
    }
    return length;
}

// The start of the last occurrence of pattern in text, or length when none.
consteval std::size_t findLast(const char* text, std::size_t length, const char* pattern)
{
    std::size_t last = length;
    for (std::size_t at = findText(text, length, pattern); at < length;
         at = at + 1 + findText(text + at + 1, length - at - 1, pattern))
        last = at;
    return last;
}

inline constexpr const char* ANONYMOUS_NAMESPACE = "`anonymous-namespace'";

consteval bool endsWith(const char* text, std::size_t end, const char* suffix)
{
    const std::size_t suffixLength = textLength(suffix);
    if (suffixLength > end)
        return false;
    for (std::size_t i = 0; i < suffixLength; ++i)
        if (text[end - suffixLength + i] != suffix[i])
            return false;
    return true;
}

// The start of an "operator" keyword that names the function ending at end.
consteval std::size_t findOperator(const char* signature, std::size_t end)
{
    constexpr std::size_t keywordLength = 8;
    for (std::size_t i = end; i >= keywordLength; --i) {
        std::size_t start = i - keywordLength;
        bool matches = true;
        for (std::size_t j = 0; j < keywordLength; ++j)
            matches = matches && signature[start + j] == "operator"[j];
        bool separated = (start == 0 || !isIdentifierCharacter(signature[start - 1])) &&
                         (i == end || !isIdentifierCharacter(signature[i]));
        if (matches && separated)
            return start;
    }
    return end;
}

// Where the name ends in a signature cut before its lambda marks: at the
// parameter list, the last parenthesised group, or the last one within it
// when the function returns a function pointer. 0 when there is none.
consteval std::size_t findNameEnd(const char* signature, std::size_t end)
{
    int depth = 0;
    std::size_t nameEnd = end;
    do {
        end = nameEnd;
        while (end > 0 && signature[end - 1] != ')')
            --end;
        if (end == 0)
            return 0;
        nameEnd = end;
        do {
            --nameEnd;
            if (signature[nameEnd] == ')')
                ++depth;
            else if (signature[nameEnd] == '(')
                --depth;
        } while (depth > 0 && nameEnd > 0);
    } while (nameEnd > 0 && signature[nameEnd - 1] == ')' && !endsWith(signature, nameEnd, "operator()") &&
             --nameEnd > 0);
    return nameEnd;
}

// Where the scope starts: back from its end to the end of the return type;
// spaces inside template arguments and "(anonymous namespace)" do not count.
consteval std::size_t findScopeStart(const char* signature, std::size_t scopeEnd)
{
    std::size_t start = scopeEnd;
    int depth = 0;
    while (start > 0) {
        char c = signature[start - 1];
        if (c == '>' || c == ')')
            ++depth;
        else if (c == '<' || c == '(')
            --depth;
        else if ((c == ' ' || c == '*' || c == '&') && depth == 0)
            break;
        --start;
    }
    return start;
}

consteval void put(char* out, std::size_t& written, char c)
{
    if (out != nullptr)
        out[written] = c;
    ++written;
}

// The qualified name of a function from the compiler's full signature
// (__PRETTY_FUNCTION__): return type, parameters, qualifiers and template
// arguments are left out, a lambda is named after the function that encloses
// it, and a function in an anonymous namespace is named from that namespace
// on, as "`anonymous-namespace'::helper". Writes the name to out when it is
// not null and returns its length.
consteval std::size_t writeQualifiedName(const char* signature, char* out)
{
    // "[with T = int]" lists template arguments; "::<lambda(int)>" a lambda
    // (clang writes "::(lambda at …)" or "::(anonymous class)").
    std::size_t end = findText(signature, textLength(signature), " [with ");
    for (const char* lambdaMark : {"::<lambda", "::(lambda", "::(anonymous class)"})
        end = findText(signature, end, lambdaMark);
    const std::size_t nameEnd = findNameEnd(signature, end);
    if (nameEnd == 0)
        return 0;
    const std::size_t scopeEnd = findOperator(signature, nameEnd);
    std::size_t nameStart = findScopeStart(signature, scopeEnd);
    std::size_t written = 0;
    for (const char* anonymous : {"{anonymous}", "(anonymous namespace)"}) {
        const std::size_t found = findLast(signature + nameStart, scopeEnd - nameStart, anonymous);
        if (found == scopeEnd - nameStart)
            continue;
        nameStart += found + textLength(anonymous);
        for (const char* c = ANONYMOUS_NAMESPACE; *c != 0; ++c)
            put(out, written, *c);
        break;
    }
    int depth = 0;
    for (std::size_t i = nameStart; i < nameEnd; ++i) {
        const char c = signature[i];
        // Template arguments of the scope are dropped; an operator's own
        // "<" and ">" stay.
        if (i < scopeEnd && c == '<')
            ++depth;
        const bool inArguments = i < scopeEnd && depth > 0;
        if (i < scopeEnd && c == '>')
            --depth;
        if (!inArguments)
            put(out, written, c);
    }
    return written;
}

template <std::size_t N> consteval SourceName<N> qualifiedName(const char* signature)
{
    SourceName<N> result;
    writeQualifiedName(signature, result.text);
    return result;
}

consteval std::size_t qualifiedNameSize(const char* signature)
{
    return writeQualifiedName(signature, nullptr) + 1;
}

template <auto Name> inline constexpr const char* functionName = Name.text;

} // namespace quarn::core::detail

#define QUARN_FILE                                                                                           \
    ([]() -> const char* {                                                                                   \
        static constexpr auto quarnSourceName = ::quarn::core::detail::stripExtension(__FILE__);             \
        return quarnSourceName.text;                                                                         \
    }())
#define QUARN_FUNCTION                                                                                       \
    (::quarn::core::detail::functionName<::quarn::core::detail::qualifiedName<                              \
         ::quarn::core::detail::qualifiedNameSize(__PRETTY_FUNCTION__)>(__PRETTY_FUNCTION__)>)
#define QUARN_SOURCE_POSITION QUARN_FILE, __LINE__, QUARN_FUNCTION
