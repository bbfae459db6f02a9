/*
 * Runs preprocessor, parser and GLSL emitter in sequence, each working on the result of the one
 * before, and formats compile errors as listing lines.
 */
#include "quarn/modules/cg/cgtranslator.h"

#include "quarn/modules/cg/cgcompileerror.h"
#include "quarn/modules/cg/cgglslemitter.h"
#include "quarn/modules/cg/cgparser.h"

namespace quarn::cg {

CgTranslator::CgTranslator(CgPreprocessor::IncludeResolver resolver) : m_preprocessor(std::move(resolver)) {}

Translation CgTranslator::translate(const std::string& source, const std::string& entry, CgStage stage,
                                   const std::set<std::string>& shadowSamplers)
{
    TokenList tokens = m_preprocessor.run(source);
    TranslationUnit unit = parseCg(tokens);
    return emitGlsl(unit, entry, stage, shadowSamplers);
}

// The error holds only an index into this object's preprocessor file names, so ask the translator
// that threw it. An index outside the list leaves the name empty, as in "(12) : error: ...".
std::string CgTranslator::listingLine(const CgCompileError& error) const
{
    const std::vector<std::string>& names = m_preprocessor.getFileNames();
    std::string file = error.getFile() >= 0 && static_cast<size_t>(error.getFile()) < names.size()
                           ? names[static_cast<size_t>(error.getFile())]
                           : "";
    return file + "(" + std::to_string(error.getLine()) + ") : error: " + error.getText() + "\n";
}

} // namespace quarn::cg
