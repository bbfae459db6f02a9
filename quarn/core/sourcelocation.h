#pragma once

#include <cstddef>

// The source position that throw statements and assertions record: this
// file's path relative to the repository (the build maps the prefix away)
// without its extension, its line and the enclosing function.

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

} // namespace quarn::core::detail

#define QUARN_FILE                                                                                           \
    ([]() -> const char* {                                                                                   \
        static constexpr auto quarnSourceName = ::quarn::core::detail::stripExtension(__FILE__);             \
        return quarnSourceName.text;                                                                         \
    }())
#define QUARN_FUNCTION __func__
#define QUARN_SOURCE_POSITION QUARN_FILE, __LINE__, QUARN_FUNCTION
