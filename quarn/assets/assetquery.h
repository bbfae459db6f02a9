#pragma once

#include <cstdint>
#include <string>

#include "quarn/assets/assetdescription.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::assets {

// A predicate over asset descriptions.
class AssetQuery : public quarn::core::RefCounted
{
public:
    virtual bool match(const AssetDescription& description) const = 0;
};

using AssetQueryRefPtr = quarn::core::RefPtr<AssetQuery>;

class MatchAllAssetQuery : public AssetQuery
{
public:
    bool match(const AssetDescription& description) const override;
};

// Sizes between the minimum and the maximum, both included.
class FilesizeAssetQuery : public AssetQuery
{
public:
    bool match(const AssetDescription& description) const override;

    std::uint32_t getMinimumFilesize() const { return m_minimumFilesize; }
    void setMinimumFilesize(std::uint32_t size) { m_minimumFilesize = size; }
    std::uint32_t getMaximumFilesize() const { return m_maximumFilesize; }
    void setMaximumFilesize(std::uint32_t size) { m_maximumFilesize = size; }

private:
    std::uint32_t m_minimumFilesize = 0;
    std::uint32_t m_maximumFilesize = 0xFFFFFFFFu;
};

// Names matching a wildcard mask: "*" any run, "?" one character, case counts.
class WildcardNameAssetQuery : public AssetQuery
{
public:
    WildcardNameAssetQuery() = default;
    explicit WildcardNameAssetQuery(const std::string& mask) : m_mask(mask) {}

    bool match(const AssetDescription& description) const override;

    const std::string& getMask() const { return m_mask; }
    void setMask(const std::string& mask) { m_mask = mask; }

private:
    std::string m_mask;
};

// Paths matching the mask whole, or ending in "/" and the mask: "logo.tga"
// finds "textures/logo.tga" but not "mylogo.tga".
class WildcardPathAssetQuery : public WildcardNameAssetQuery
{
public:
    explicit WildcardPathAssetQuery(const std::string& mask) : WildcardNameAssetQuery(mask) {}

    bool match(const AssetDescription& description) const override;
};

} // namespace quarn::assets
