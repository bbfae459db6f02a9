/*
 * Empties the process-wide asset manager before and after each test, so that providers, builders
 * and the name check set by one test do not reach the next. The manager's root directory points at
 * the test's tree only while the test runs.
 */
#pragma once

#include "quarn/assets/assetmanager.h"
#include "tests/quarn/assets/assetfixture.h"

namespace quarn::assets::test {

// The process-wide manager, emptied around each test, with the test's tree
// as its root directory.
class ManagerFixture : public AssetFixture
{
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        reset();
        manager().setRootDirectory(root());
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the manager lets go of the tree before the base fixture is
        // torn down.
        reset();
        manager().setRootDirectory(".");
        AssetFixture::TearDown();
    }

    static AssetManager& manager() { return AssetManager::instanceMutable(); }

    static void reset()
    {
        manager().unregisterAllProviders();
        manager().deleteAssetBuilders();
        manager().setUniqueNameCheckEnabled(false);
    }

    static std::string contents(Asset& asset)
    {
        // Reads from the stream's current position to its end; the buffer iterator keeps
        // whitespace.
        std::istream in(asset.getStream());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dumpedManifest() const
    {
        std::ostringstream out;
        manager().getManifest().dump(out);
        return out.str();
    }
};

} // namespace quarn::assets::test
