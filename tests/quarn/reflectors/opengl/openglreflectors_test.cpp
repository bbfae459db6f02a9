#include <gtest/gtest.h>

#include <algorithm>

#include "quarn/core/refptr.h"
#include "quarn/opengl/defaultopengllibrary.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;

TEST(OpenGLReflectorsTest, DefaultLibraryIsALibraryMadeByTypeName)
{
    Type* type = TypeRegistry::instance().getTypeByName("quarn::opengl::DefaultOpenGLLibrary");
    ASSERT_NE(type, nullptr);
    std::vector<Type*> implementations;
    TypeRegistry::instance().getImplementations(implementations,
                                                quarn::reflect::typeOf<quarn::system::Library>());
    EXPECT_NE(std::find(implementations.begin(), implementations.end(), type), implementations.end());

    quarn::system::LibraryRefPtr library(type->instantiate().getPointer<quarn::system::Library>());
    ASSERT_TRUE(library);
    // Without a context nothing the driver must offer is handed out.
    EXPECT_EQ(library->getSymbol("glBindBufferARB"), nullptr);
}
