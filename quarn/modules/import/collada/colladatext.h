#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace quarn::import::collada {

// Number lists of COLLADA elements: whitespace-separated numbers read until
// the first text that is not one. These stand in for stream extraction,
// which is several times slower on the large arrays of real documents.
class NumberReader
{
public:
    // Keeps the text, which is mostly an element's temporary copy.
    explicit NumberReader(std::string text)
        : m_text(std::move(text)), m_at(m_text.data()), m_end(m_text.data() + m_text.size())
    {
    }
    NumberReader(const NumberReader&) = delete;
    NumberReader& operator=(const NumberReader&) = delete;

    // Reads a float or an unsigned index.
    template <class T>
    bool next(T& value)
    {
        skipSpace();
        if (m_at != m_end && *m_at == '+')
            ++m_at;
        const auto [end, error] = std::from_chars(m_at, m_end, value);
        if (error != std::errc())
            return false;
        m_at = end;
        return true;
    }

    // Skips one character of any kind; false at the end.
    bool skip()
    {
        if (m_at == m_end)
            return false;
        ++m_at;
        return true;
    }

private:
    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\t' || *m_at == '\r' || *m_at == '\f' ||
                                 *m_at == '\v'))
            ++m_at;
    }

    std::string m_text;
    const char* m_at;
    const char* m_end;
};

} // namespace quarn::import::collada
