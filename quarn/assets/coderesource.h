#pragma once

#include <cstddef>
#include <string>

#include "quarn/assets/resource.h"

namespace quarn::io {
class ParseExceptionHandler;
}

namespace quarn::assets {

// Base of everything made from source text (shader programs, scripts).
class CodeResource : public Resource
{
public:
    // Larger sources are refused before anything is allocated for them.
    static constexpr std::uint32_t MAX_CODE_SIZE = 64u * 1024u * 1024u;

    explicit CodeResource(bool releasable = false);

    quarn::core::RefCounted* data() override { return this; }
    std::uint32_t size() const override { return static_cast<std::uint32_t>(m_code.size()); }
    std::string toString() const override;

    // Hands the code over; on failure code, state and serial stay as they were.
    void loadString(const std::string& code, const char* origin);
    const std::string& getCode() const { return m_code; }

    static void loadTextFileToString(const std::string& fileName, std::string& text);

    // Asked what to do about parse errors of this code; null means the
    // process-wide handler. Not owned.
    quarn::io::ParseExceptionHandler* getParseExceptionHandler() const { return m_parseExceptionHandler; }
    void setParseExceptionHandler(quarn::io::ParseExceptionHandler* handler) { m_parseExceptionHandler = handler; }

protected:
    void loadImpl(Asset& asset) override;

    virtual void loadCodeImpl(const char* code, std::size_t length, const std::string& origin) = 0;
    virtual void beginLoadCode() {}
    virtual void endLoadCode(bool /*success*/) {}

private:
    std::string m_code;
    quarn::io::ParseExceptionHandler* m_parseExceptionHandler = nullptr;
};

using CodeResourceRefPtr = quarn::core::RefPtr<CodeResource>;

} // namespace quarn::assets
