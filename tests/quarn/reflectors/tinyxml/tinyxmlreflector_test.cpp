/*
 * Finds the TinyXML document class by name, checks that it is listed as an implementation of
 * XMLDocument, and parses a small document with an instance made through reflection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "quarn/modules/tinyxml/tinyxmldocument.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"

using quarn::reflect::Type;
using quarn::reflect::TypeRegistry;

TEST(TinyXmlReflectorTest, DocumentIsTheRegisteredXMLDocumentImplementation)
{
    std::vector<Type*> implementations;
    TypeRegistry::instance().getImplementations(implementations, quarn::reflect::typeOf<quarn::io::XMLDocument>());
    Type* type = TypeRegistry::instance().getTypeByName("quarn::tinyxml::TinyXmlDocument");
    ASSERT_NE(type, nullptr);
    // Membership is enough here, so other implementations may be registered beside this one.
    EXPECT_NE(std::find(implementations.begin(), implementations.end(), type), implementations.end());

    auto document = type->instantiate().getValue<quarn::core::RefPtr<quarn::tinyxml::TinyXmlDocument>>();
    ASSERT_TRUE(document);
    // An attribute on an empty root element shows that parsing built a readable tree.
    std::istringstream in("<quarn rootid=\"1\"/>");
    EXPECT_TRUE(document->parse(in));
    EXPECT_EQ(document->getRootElement()->getAttribute("rootid"), "1");
}
