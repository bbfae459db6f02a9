#include <gtest/gtest.h>

#include <sstream>

#include "quarn/io/net/ipaddress.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/valuewriter.h"

namespace {

using namespace quarn::io::net;
using quarn::reflect::Constructor;
using quarn::reflect::Type;
using quarn::reflect::Value;

Type* named(const char* name)
{
    Type* type = quarn::reflect::TypeRegistry::instance().getTypeByName(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

TEST(NetReflectorsTest, ScriptsMakeAddressesAndReliableConnectionsByName)
{
    Type* address = named("quarn::io::net::IPAddress");
    ASSERT_NE(address, nullptr);
    Value text[] = {Value(std::string("10.0.0.2:99"))};
    Constructor* fromText = address->findConstructor(text, 1);
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(fromText->parameters()[0].name(), "addr");
    Value made;
    fromText->invoke(made, text, 1);
    EXPECT_EQ(address->findOwnProperty("port")->getValue(made).getValue<unsigned>(), 99u);
    std::ostringstream written;
    address->getWriter()->write(written, made);
    EXPECT_EQ(written.str(), "10.0.0.2:99");
    delete made.getPointer<IPAddress>();

    Type* reliable = named("quarn::io::net::ReliableConnection");
    ASSERT_NE(reliable, nullptr);
    Value arguments[] = {Value(std::uint32_t(7)), Value(2.5)};
    Constructor* constructor = reliable->findConstructor(arguments, 2);
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(constructor->parameters()[0].name(), "protocol");
    EXPECT_EQ(constructor->parameters()[1].name(), "timeout");
    Value connection;
    constructor->invoke(connection, arguments, 2);
    ReliableConnectionRefPtr held(connection.getPointer<ReliableConnection>());
    EXPECT_EQ(held->getProtocolId(), 7u);
    EXPECT_EQ(held->getTimeout(), 2.5);
    for (const char* name : {"start", "stop", "listen", "connect", "sendPacket", "receivePacket"})
        EXPECT_NE(named("quarn::io::net::Connection")->findOwnMethod(name), nullptr) << name;
    for (const char* name : {"update", "listen", "connectTo"})
        EXPECT_NE(named("quarn::io::net::Peer")->findOwnMethod(name), nullptr) << name;
}

} // namespace
