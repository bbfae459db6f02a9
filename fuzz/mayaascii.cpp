// Parses arbitrary bytes as a Maya ASCII scene and interprets its commands,
// so the statement lexer, every attribute reader, the node store and the
// reference handling all meet hostile input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/virtualassetprovider.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/modules/maya/mayaasciiparser.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/referencecache.h"

namespace {

// Malformed input answers with exceptions by the thousand; a stack trace for
// each would only slow the search.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// A referenced scene of its own in memory, which references itself, and no
// files from the disk. Counts stay small so that many statements in one input
// cannot add up to more memory than the fuzzer allows.
bool setUp()
{
    static const std::string reference = "//Maya ASCII\ncreateNode transform -n \"r\";\n"
                                         "createNode mesh -n \"rs\" -p \"r\";\nsetAttr \".vt[0:1]\" 1 2 3 4 5 6;\n"
                                         "file -rdi 1 -ns \"again\" \"ref.ma\";\n";
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    quarn::maya::setMaxElementCount(1 << 12);
    auto& manager = quarn::assets::AssetManager::instanceMutable();
    manager.setRootDirectory("/nonexistent/quarn/fuzz");
    quarn::assets::providers::VirtualAssetProviderRefPtr provider(new quarn::assets::providers::VirtualAssetProvider);
    provider->addBuffer("ref.ma", reference.data(), static_cast<std::uint32_t>(reference.size()));
    manager.registerProvider(provider);
    return true;
}

// Hands out one character at a time and keeps no get area, as a stream from
// outside the engine may: every statement then crosses the reader's blocks.
class OneByOneBuffer : public std::streambuf
{
public:
    OneByOneBuffer(const char* data, std::size_t size) : m_data(data), m_size(size) {}

protected:
    int_type underflow() override
    {
        return m_at < m_size ? traits_type::to_int_type(m_data[m_at]) : traits_type::eof();
    }
    int_type uflow() override
    {
        return m_at < m_size ? traits_type::to_int_type(m_data[m_at++]) : traits_type::eof();
    }

private:
    const char* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    quarn::maya::isMayaASCII(stream);
    quarn::maya::MELCommandList commands;
    quarn::maya::MayaImportContext context;
    quarn::maya::ReferenceCache cache;
    context.referenceCache = size % 2 ? &cache : nullptr;
    OneByOneBuffer oneByOne(reinterpret_cast<const char*>(data), size);
    std::istream unbuffered(&oneByOne);
    try {
        quarn::maya::parseMayaASCII(commands, size % 4 >= 2 ? unbuffered : static_cast<std::istream&>(stream));
        quarn::maya::runMELCommands(commands, context, nullptr);
    } catch (const std::exception&) {
    }
    for (const quarn::maya::MayaNode* node : context.nodes) {
        try {
            // A "v" of another kind than bool is refused with an exception.
            node->isVisible(context);
        } catch (const std::exception&) {
        }
        context.findNode(0, node->parent);
        for (const quarn::maya::MayaAttribute* attribute : node->attributes)
            attribute->toString();
    }
    context.referenceCache = nullptr;
    return 0;
}
