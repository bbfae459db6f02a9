/*
 * Finds a converter for a pair of pixel formats and implements the generic, per-pixel one.
 * Candidates come from the type registry and are tried in descending priority; the first whose
 * prepare succeeds is returned. In the generic converter, prepare sets the byte steps and the
 * pixel converter that convert later relies on, so convert is only meaningful after prepare
 * returned true.
 */
#include "quarn/graphics/pixelformatconverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

namespace quarn::graphics {

PixelFormatConverterRefPtr PixelFormatConverter::findBestConverter(const PixelFormat& source,
                                                                   const PixelFormat& target)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    const quarn::reflect::Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<PixelFormatConverter>());
    std::vector<quarn::reflect::Type*> types;
    if (base)
        registry.getImplementations(types, base);
    if (types.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException,
                    std::string("quarn::graphics::PixelFormatConverter"));
    // Higher priorities come first; the stable sort keeps candidates of equal priority in the
    // order the registry gave them.
    std::stable_sort(types.begin(), types.end(), [](const quarn::reflect::Type* a, const quarn::reflect::Type* b) {
        return a->priority() > b->priority();
    });
    for (const quarn::reflect::Type* type : types) {
        quarn::reflect::Value made = type->instantiate();
        PixelFormatConverterRefPtr converter(made.getPointer<PixelFormatConverter>());
        if (converter && converter->prepare(source, target)) {
            converter->m_source = source;
            converter->m_target = target;
            return converter;
        }
    }
    return nullptr;
}

bool GenericPixelFormatConverter::prepare(const PixelFormat& source, const PixelFormat& target)
{
    // Dropped first, so a converter prepared again for equal formats does not keep its former
    // pixel converter; null selects the plain copy in convert.
    m_converter = nullptr;
    m_sourceStep = source.getBytesPerPixel();
    m_targetStep = target.getBytesPerPixel();
    if (source == target)
        return true;
    // A zero source step would make convert divide by zero.
    if (m_sourceStep == 0 || m_targetStep == 0 || m_sourceStep > 4 || m_targetStep > 4 ||
        source.getChannelCount() > 4 || target.getChannelCount() > 4)
        return false;
    m_converter = PixelConverter::create(source, target);
    return bool(m_converter);
}

void GenericPixelFormatConverter::convert(const void* source, std::uint32_t byteCount, void* target,
                                          const Palette* palette)
{
    if (!source || !target || source == target)
        return;
    if (!m_converter) {
        std::memcpy(target, source, byteCount);
        return;
    }
    // The division rounds down: 10 bytes at 3 bytes per pixel convert 3 pixels and leave the last
    // byte unread.
    m_converter->convertPixels(static_cast<const std::uint8_t*>(source), m_sourceStep,
                               static_cast<std::uint8_t*>(target), m_targetStep, byteCount / m_sourceStep, palette);
}

} // namespace quarn::graphics
