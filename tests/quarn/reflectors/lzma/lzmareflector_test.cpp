/*
 * Finds the 7z archive type by name and among the implementations of quarn::io::Archive, then
 * creates one without naming a constructor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quarn/modules/lzma/sevenziparchive.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;

TEST(LzmaReflectorTest, SevenZipArchiveIsMadeByTypeName)
{
    Type* type = TypeRegistry::instance().getTypeByName("quarn::lzma::SevenZipArchive");
    ASSERT_NE(type, nullptr);
    std::vector<Type*> implementations;
    TypeRegistry::instance().getImplementations(implementations, quarn::reflect::typeOf<quarn::io::Archive>());
    EXPECT_NE(std::find(implementations.begin(), implementations.end(), type), implementations.end());

    // instantiate hands back a bare pointer inside a Value, so the unique_ptr takes over deleting
    // it.
    std::unique_ptr<quarn::lzma::SevenZipArchive> archive(type->instantiate().getPointer<quarn::lzma::SevenZipArchive>());
    ASSERT_TRUE(archive);
    EXPECT_STREQ(archive->extensions(0), "7z");
    // Nothing has been opened yet, so a new archive lists no records.
    EXPECT_TRUE(archive->getRecords().empty());
}
