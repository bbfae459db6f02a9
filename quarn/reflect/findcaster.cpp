#include "quarn/reflect/findcaster.h"

#include <algorithm>
#include <vector>

#include "quarn/reflect/compositecaster.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"

namespace quarn::reflect {

namespace {

constexpr int MODE_ALL = 2;

struct ChainSearch
{
    TypeInfoPtr target;
    const Type* dynamicType;
    int mode;
    std::vector<const ValueCaster*> chain;
    bool cut = false;

    // Keeps a down-cast from applying to an object of another class, and
    // picks the kinds of caster the mode allows.
    bool passes(const ValueCaster* caster) const
    {
        if (!caster || caster->isComposite())
            return false;
        if (dynamicType && caster->kind() != ValueCaster::CAST_IMPLICIT) {
            Type* targetType = TypeRegistry::instance().getTypeByInfo(caster->getTargetType());
            if (targetType->referencedType())
                targetType = targetType->referencedType();
            if (!targetType->isAtomic() && !Type::isCompatible(dynamicType, targetType))
                return false;
        }
        return caster->kind() == mode || caster->kind() == ValueCaster::CAST_IMPLICIT || mode == MODE_ALL;
    }

    bool run(const Type* current, int depth)
    {
        if (depth < 1) {
            cut = true;
            return false;
        }
        if (current->accepts(target))
            return true;
        ValueCaster* direct = current->registeredCaster(CasterKey{target, dynamicType});
        if (direct && passes(direct)) {
            chain.push_back(direct);
            return true;
        }
        for (const auto& [key, caster] : current->casters()) {
            if (!passes(caster) || std::find(chain.begin(), chain.end(), caster) != chain.end())
                continue;
            chain.push_back(caster);
            if (run(TypeRegistry::instance().getTypeByInfo(key.target), depth - 1))
                return true;
            chain.pop_back();
        }
        return false;
    }
};

bool isIntVariant(const Type* type)
{
    return type->referencedType() && type->referencedType()->identity() == TypeInfoPtr::of<int>();
}

} // namespace

ValueCaster* findCaster(const TypeInfoPtr& target, Type* source, const Type* dynamicType)
{
    CasterKey key{target, dynamicType};
    if (ValueCaster* registered = source->registeredCaster(key))
        return registered;
    ValueCaster* found = nullptr;
    if (source->lookupFoundCaster(key, found))
        return found;
    if (isIntVariant(source) && target == TypeInfoPtr::of<int>()) {
        source->storeFoundCaster(key, nullptr);
        return nullptr;
    }
    for (int depth = 2; depth <= 7; ++depth) {
        bool cut = false;
        for (int mode = 0; mode <= MODE_ALL; ++mode) {
            ChainSearch search{target, dynamicType, mode, {}};
            if (search.run(source, depth)) {
                ValueCaster* result = search.chain.size() == 1 ? const_cast<ValueCaster*>(search.chain.front())
                                                               : new CompositeCaster(std::move(search.chain));
                source->storeFoundCaster(key, result);
                return result;
            }
            cut = cut || search.cut;
        }
        if (!cut)
            break;
    }
    return nullptr;
}

} // namespace quarn::reflect
