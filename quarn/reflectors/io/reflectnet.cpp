/*
 * Describes the network classes to the reflection system: addresses, sockets, connections and
 * peers. Three small free functions stand in for member functions that take a port, giving them a
 * plain unsigned parameter and no result. Connection is described without a constructor, and
 * ReliableConnection adds constructors on top of it.
 */
#include "quarn/core/refcounted.h"
#include "quarn/core/updateable.h"
#include "quarn/io/net/connection.h"
#include "quarn/io/net/ipaddress.h"
#include "quarn/io/net/peer.h"
#include "quarn/io/net/reliableconnection.h"
#include "quarn/io/net/socket.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/io/ioreflectors.h"

namespace quarn::ioreflectors {

using namespace quarn::io::net;
using quarn::reflect::Reflector;

namespace {

// Registered as the method "open": the first parameter takes the place of the object, so a caller
// passes only the port. startConnection and listenPeer work the same way.
void openSocket(Socket& socket, unsigned port)
{
    socket.open(port);
}

void startConnection(Connection& connection, unsigned port)
{
    connection.start(port);
}

void listenPeer(Peer& peer, unsigned port)
{
    peer.listen(port);
}

} // namespace

void reflectIPAddress()
{
    // The constructors are told apart by their template arguments. The names in braces label the
    // parameters in order, so their number must match: five for the five unsigned values, one for
    // the string.
    Reflector<IPAddress>("quarn::io::net::IPAddress")
        .constructor<>()
        .constructor<unsigned, unsigned, unsigned, unsigned, unsigned>({"a", "b", "c", "d", "port"})
        .constructor<const std::string&>({"addr"})
        .property("address", &IPAddress::getAddress, &IPAddress::setAddress)
        .property("port", &IPAddress::getPort, &IPAddress::setPort);
}

void reflectSocket()
{
    Reflector<Socket>("quarn::io::net::Socket")
        .constructor<>()
        .method("open", &openSocket)
        .method("close", &Socket::close)
        .method("isOpen", &Socket::isOpen)
        .method("initSockets", &Socket::initSockets)
        .method("shutdownSockets", &Socket::shutdownSockets);
}

void reflectConnection()
{
    // Counted, so that scripts hold connections and peers by reference
    // like everything else that runs in the frame loop. Scripts make the
    // reliable kind, which is what a peer runs.
    Reflector<Connection>("quarn::io::net::Connection")
        .base<quarn::core::RefCounted>()
        .base<quarn::core::Updateable>()
        .method("start", &startConnection)
        .method("stop", &Connection::stop)
        .method("listen", &Connection::listen)
        .method("connect", &Connection::connect)
        .method("sendPacket", &Connection::sendPacket)
        .method("receivePacket", &Connection::receivePacket);
}

void reflectPeer()
{
    // listen goes through listenPeer and takes a port, whereas Connection's method of that name is
    // bound directly. update is registered on Peer itself, besides the Updateable base.
    Reflector<Peer>("quarn::io::net::Peer")
        .base<quarn::core::Updateable>()
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .method("update", &Peer::update)
        .method("listen", &listenPeer)
        .method("connectTo", &Peer::connectTo)
        .property("localAddress", &Peer::getLocalAddress, &Peer::setLocalAddress)
        .property("maxClientsPerPort", &Peer::getMaxClientsPerPort, &Peer::setMaxClientsPerPort);
}

void reflectReliableConnection()
{
    // start, stop and the packet calls come from the Connection base. Only the constructors are
    // new: one without arguments, one that sets protocol and timeout.
    Reflector<ReliableConnection>("quarn::io::net::ReliableConnection")
        .base<Connection>()
        .constructor<>()
        .constructor<std::uint32_t, double>({"protocol", "timeout"});
}

} // namespace quarn::ioreflectors
