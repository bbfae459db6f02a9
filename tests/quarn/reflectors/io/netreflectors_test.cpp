/*
 * Checks that scripts can create and use addresses, reliable connections and peers. The first test
 * works on the registry directly, finding constructors by their arguments and reading the results
 * back. The others load a short Lua script, call its functions and take the returned object over
 * as a counted pointer, which is then examined in C++. Ownership runs through all of this: plain
 * addresses are deleted by hand, whereas connections and peers are shared by reference count
 * between script and program.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/reflectedtypes.h"
#include "quarn/io/net/connection.h"
#include "quarn/io/net/ipaddress.h"
#include "quarn/io/net/peer.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/modules/lua/luascript.h"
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


TEST(NetReflectorsTest, ScriptsMakeAddressesAndReliableConnectionsByName)
{
    Type* address = quarn::test::namedType("quarn::io::net::IPAddress");
    ASSERT_NE(address, nullptr);
    Value text[] = {Value(std::string("10.0.0.2:99"))};
    // The constructor is chosen by the argument, so a string selects the one that parses an
    // address with its port.
    Constructor* fromText = address->findConstructor(text, 1);
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(fromText->parameters()[0].name(), "addr");
    Value made;
    fromText->invoke(made, text, 1);
    EXPECT_EQ(address->findOwnProperty("port")->getValue(made).getValue<unsigned>(), 99u);
    std::ostringstream written;
    // Writing gives back the text the address was made from, so reading and writing agree on the
    // form address, colon, port.
    address->getWriter()->write(written, made);
    EXPECT_EQ(written.str(), "10.0.0.2:99");
    // invoke created this address on the heap and no counted pointer holds it, so the test has to
    // delete it itself.
    delete made.getPointer<IPAddress>();

    Type* reliable = quarn::test::namedType("quarn::io::net::ReliableConnection");
    ASSERT_NE(reliable, nullptr);
    // Made by name without arguments, with the class's protocol and
    // time-out, or with both named.
    Constructor* plain = reliable->findConstructor(nullptr, 0);
    ASSERT_NE(plain, nullptr);
    Value connection;
    plain->invoke(connection, nullptr, 0);
    // Takes the raw pointer from the Value into a counted one, so the connection is released when
    // the test ends.
    ReliableConnectionRefPtr held(connection.getPointer<ReliableConnection>());
    // Compared with a default-made connection instead of a fixed number, so the class may change
    // its default without touching this test.
    EXPECT_EQ(held->getProtocolId(), ReliableConnection().getProtocolId());
    // The Value types count in the lookup: a 32-bit unsigned protocol followed by a double for the
    // time-out.
    Value arguments[] = {Value(std::uint32_t(7)), Value(2.5)};
    Constructor* both = reliable->findConstructor(arguments, 2);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->parameters()[0].name(), "protocol");
    EXPECT_EQ(both->parameters()[1].name(), "timeout");
    Type* plainConnection = quarn::test::namedType("quarn::io::net::Connection");
    // The same arguments that fit the reliable type must find nothing here.
    EXPECT_EQ(plainConnection->findConstructor(arguments, 2), nullptr) << "only the reliable kind is made by name";
    for (const char* name : {"start", "stop", "listen", "connect", "sendPacket", "receivePacket"})
        EXPECT_NE(quarn::test::namedType("quarn::io::net::Connection")->findOwnMethod(name), nullptr) << name;
    for (const char* name : {"update", "listen", "connectTo"})
        EXPECT_NE(quarn::test::namedType("quarn::io::net::Peer")->findOwnMethod(name), nullptr) << name;
}

// What a networking script does: make a connection with its protocol and
// time-out and a peer, drive them as updateables and hand them to the
// program, which keeps them after the script is gone.
TEST(NetReflectorsTest, ScriptsMakeAndHoldConnectionsAndPeers)
{
    quarn::core::RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    // Each function also stores its object in a global variable. The script thus keeps a reference
    // of its own, which is what makes the counts below meaningful.
    script->loadString("function make()\n"
                       "  local c = quarn.io.net.ReliableConnection(7, 2.5)\n"
                       "  c:update(0, 0.5)\n"
                       "  connection = c\n"
                       "  return c\n"
                       "end\n"
                       "function makePeer()\n"
                       "  local p = quarn.io.net.Peer()\n"
                       "  p:update(0, 0.5)\n"
                       "  peer = p\n"
                       "  return p\n"
                       "end\n",
                       "net.lua");
    script->run();
    // Asks for the counted pointer type and not a raw pointer, so the program gains a reference
    // before the script is dropped.
    ReliableConnectionRefPtr connection = script->call("make", {}).getValue<ReliableConnectionRefPtr>();
    quarn::core::RefPtr<Peer> peer = script->call("makePeer", {}).getValue<quarn::core::RefPtr<Peer>>();
    // Has to come before the counts are checked. While the script lives, its globals hold
    // references too; once it is gone, one reference is left for each object.
    script = nullptr;
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(connection->getProtocolId(), 7u);
    EXPECT_EQ(connection->getTimeout(), 2.5);
    EXPECT_EQ(connection->getReferenceCount(), 1) << "the script's own reference went with it";
    EXPECT_EQ(peer->getReferenceCount(), 1);
    // Updates the peer once more to show that it works without the script that made it.
    peer->update(0.0, 0.5);
}

// A script that wants other machines to reach its peer binds it to every
// interface; left alone, a peer stays on loopback.
TEST(NetReflectorsTest, ScriptsChooseThePeersLocalAddress)
{
    quarn::core::RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    // The local address is set before connectTo, since the socket is bound when the connection is
    // made. Port 0 leaves the choice of a free port to the system, and no check depends on an
    // answer from the remote address.
    script->loadString("function makePeer(anywhere)\n"
                       "  local p = quarn.io.net.Peer()\n"
                       "  if anywhere then p.localAddress = quarn.io.net.IPAddress('0.0.0.0:0') end\n"
                       "  p:connectTo(quarn.io.net.IPAddress('127.0.0.1:9'))\n"
                       "  peer = p\n"
                       "  return p\n"
                       "end\n",
                       "anywhere.lua");
    script->run();
    // A peer is made for each case, so the untouched default and the chosen address can't
    // influence one another.
    for (const bool anywhere : {false, true}) {
        auto peer = script->call("makePeer", {Value(anywhere)}).getValue<quarn::core::RefPtr<Peer>>();
        ASSERT_NE(peer, nullptr);
        // connectTo left one connection in the peer's map, so the first entry is the one to ask.
        // Its socket reports the address really bound, which says more than the property would.
        const IPAddress bound = peer->getConnections().begin()->second->getSocket()->getLocalAddress();
        EXPECT_EQ(bound.getAddress(), anywhere ? 0u : IPAddress::loopback().getAddress()) << anywhere;
    }
}

// How many clients a listening port serves is a setting scripts can change,
// within a sane range.
TEST(NetReflectorsTest, ScriptsSetHowManyClientsAPortServes)
{
    quarn::core::RefPtr<quarn::lua::LuaScript> script = new quarn::lua::LuaScript;
    // The old limit is saved in a global before it is changed, so that limitBefore can report the
    // default later. The peer is global as well, because set works on it in separate calls.
    script->loadString("function makePeer()\n"
                       "  local p = quarn.io.net.Peer()\n"
                       "  before = p.maxClientsPerPort\n"
                       "  p.maxClientsPerPort = 4\n"
                       "  peer = p\n"
                       "  return p\n"
                       "end\n"
                       "function limitBefore() return before end\n"
                       "function set(count) peer.maxClientsPerPort = count; return peer.maxClientsPerPort end\n",
                       "clients.lua");
    script->run();
    auto peer = script->call("makePeer", {}).getValue<quarn::core::RefPtr<Peer>>();
    ASSERT_NE(peer, nullptr);
    // 4 lies within the range and is stored unchanged.
    EXPECT_EQ(peer->getMaxClientsPerPort(), 4);
    EXPECT_EQ(script->call("limitBefore", {}).getValue<int>(), Peer::DEFAULT_MAX_CLIENTS_PER_PORT);
    // Neither none nor a number that lifts the bound.
    EXPECT_EQ(script->call("set", {Value(0)}).getValue<int>(), 1);
    EXPECT_EQ(script->call("set", {Value(100000000)}).getValue<int>(), Peer::MAX_CLIENTS_PER_PORT);
}

} // namespace
