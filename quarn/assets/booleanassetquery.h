/*
 * Joins two queries with a function object taking two bools, so that the result is itself a query
 * and can be nested.
 */
#pragma once

#include "quarn/assets/assetquery.h"

namespace quarn::assets::detail {

// Two queries joined by a boolean operation; both are always asked.
template <class Operation>
class BooleanAssetQuery : public AssetQuery
{
public:
    BooleanAssetQuery(const AssetQueryRefPtr& first, const AssetQueryRefPtr& second)
        : m_first(first), m_second(second)
    {
    }

    bool match(const AssetDescription& description) const override
    {
        // A null query counts as false: under std::logical_and nothing then matches, under
        // std::logical_or the other query decides alone.
        const bool first = m_first && m_first->match(description);
        const bool second = m_second && m_second->match(description);
        return Operation()(first, second);
    }

private:
    AssetQueryRefPtr m_first;
    AssetQueryRefPtr m_second;
};

} // namespace quarn::assets::detail
