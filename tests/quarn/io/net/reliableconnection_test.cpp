/*
 * Checks how a reliable connection numbers packets, acknowledges them in the headers of return
 * traffic, and writes off the ones that stay unanswered. Most tests follow one path: one end
 * sends, the other receives and so updates its record of arrivals, and its next packet carries the
 * acknowledgements back. A sender's counters therefore change once it has received a reply, not
 * when its packet arrives. Time is passed to update by hand, so packets age without waiting, and
 * setLocalSequence picks the number of the next packet, which makes gaps, reordering and
 * wraparound repeatable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/io/net/reliableconnection.h"
#include "quarn/io/net/socket.h"
#include "tests/support/logcapture.h"

namespace quarn::io::net {
namespace {

// Two reliable connections on loopback; the test decides which datagrams
// arrive by reading or discarding them.
class ReliableConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // b has to be started first, since a connects to the port read back from b's socket.
        b.start(0u);
        b.listen();
        a.start(0u);
        a.connect(IPAddress::loopback(b.getSocket()->getPort()));
    }

    static int receive(ReliableConnection& connection, std::string* payload = nullptr)
    {
        IPAddress from;
        Packet packet;
        const int size = connection.receivePacket(from, packet, 1024);
        if (payload)
            payload->assign(reinterpret_cast<const char*>(packet.getData()), static_cast<std::size_t>(size));
        return size;
    }

    ReliableConnection a;
    ReliableConnection b;
};

TEST(ReliableSequenceTest, RecencyWrapsAround)
{
    EXPECT_TRUE(ReliableConnection::isMoreRecent(1, 0));
    EXPECT_FALSE(ReliableConnection::isMoreRecent(0, 1));
    EXPECT_FALSE(ReliableConnection::isMoreRecent(5, 5));
    // The comparison works on the distance modulo 2^32: from 0xFFFFFFFF to 0 is one step forward.
    // 0x7FFFFFFF is the longest step that still counts as newer, and exactly half the range,
    // 0x80000000, does not.
    EXPECT_TRUE(ReliableConnection::isMoreRecent(0, 0xFFFFFFFFu));
    EXPECT_FALSE(ReliableConnection::isMoreRecent(0xFFFFFFFFu, 0));
    EXPECT_TRUE(ReliableConnection::isMoreRecent(0x7FFFFFFFu, 0));
    EXPECT_FALSE(ReliableConnection::isMoreRecent(0x80000000u, 0));
}

TEST_F(ReliableConnectionTest, AcknowledgesTheLast32SequencesInTheHeader)
{
    for (int i = 0; i < 6; ++i)
        a.sendPacket(Packet("p", 1));
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(receive(b), 1);
    EXPECT_EQ(b.getRemoteSequence(), 5u);
    // Bit n stands for the sequence n + 1 behind the one given, so bits 0 to 4 cover 4 down to 0.
    // Sequence 5 itself has no bit.
    EXPECT_EQ(b.ackBits(5), 0x1Fu);

    b.sendPacket(Packet("ack", 3));
    std::string payload;
    ASSERT_EQ(receive(a, &payload), 3);
    EXPECT_EQ(payload, "ack");
    // One reply settles all six: 5 by the acknowledged sequence, 4 to 0 by the bits.
    EXPECT_EQ(a.getAckedPackets(), 6u);
    EXPECT_EQ(a.getPendingAckCount(), 0u);
    EXPECT_EQ(a.getAcks().size(), 6u);
}

TEST_F(ReliableConnectionTest, LostPacketsAreCountedOnceAndOthersStillAcknowledged)
{
    a.sendPacket(Packet("0", 1));
    a.sendPacket(Packet("1", 1)); // will be read and thrown away: "lost"
    a.sendPacket(Packet("2", 1));
    ASSERT_EQ(receive(b), 1);
    Socket& socket = *b.getSocket();
    std::vector<std::uint8_t> drop(64);
    IPAddress sender;
    // Reading the raw socket takes the datagram out of the queue without b's connection seeing it,
    // so no record of sequence 1 is made.
    ASSERT_GT(socket.receive(sender, drop.data(), 64), 0);
    ASSERT_EQ(receive(b), 1);
    EXPECT_EQ(b.getReceivedPackets(), 2u);
    EXPECT_EQ(b.ackBits(2), 0x2u) << "sequence 0 is two behind, 1 never came";

    b.sendPacket(Packet("r", 1));
    ASSERT_EQ(receive(a), 1);
    EXPECT_EQ(a.getAckedPackets(), 2u);
    EXPECT_EQ(a.getPendingAckCount(), 1u);
    // Two steps add up to an age of 1.2, enough for the unanswered packet to expire. The third
    // step below shows that it left the queue when it was counted.
    a.update(0.0, 0.6);
    a.update(0.0, 0.6);
    EXPECT_EQ(a.getLostPackets(), 1u);
    a.update(0.0, 0.6);
    EXPECT_EQ(a.getLostPackets(), 1u) << "counted once";
}

// Datagrams may arrive out of order: one that came after a newer one is
// acknowledged all the same and not counted lost at the other end.
TEST_F(ReliableConnectionTest, ReorderedArrivalsAreAcknowledged)
{
    for (const std::uint32_t sequence : {1u, 3u, 2u}) {
        a.setLocalSequence(sequence);
        a.sendPacket(Packet("p", 1));
        ASSERT_EQ(receive(b), 1);
    }
    EXPECT_EQ(b.getRemoteSequence(), 3u);
    // Bit 2 stays clear because sequence 0 was never sent.
    EXPECT_EQ(b.ackBits(3), 0x3u) << "2 and 1, the one behind 3 and the one behind that";

    b.sendPacket(Packet("r", 1));
    ASSERT_EQ(receive(a), 1);
    EXPECT_EQ(a.getAckedPackets(), 3u);
    a.update(0.0, 0.6);
    a.update(0.0, 0.6);
    EXPECT_EQ(a.getLostPackets(), 0u);
}

// A sequence sent again while its first record is kept is logged with the
// whole sent queue; once that record aged out it is not.
TEST_F(ReliableConnectionTest, ASequenceSentAgainIsLoggedWhileItsRecordIsKept)
{
    a.sendPacket(Packet("0", 1));
    a.sendPacket(Packet("1", 1));
    // The next packet reuses number 0 while the record of the first one is still queued.
    a.setLocalSequence(0);
    {
        quarn::test::LogCapture log;
        a.sendPacket(Packet("again", 5));
        EXPECT_EQ(log.count("Local sequence 0 exists\n"), 1u) << log.text();
        EXPECT_EQ(log.count(" * 0\n"), 1u) << log.text();
        EXPECT_EQ(log.count(" * 1\n"), 1u) << log.text();
    }
    // The inner capture has ended by now, so the one below sees nothing but the late send.
    a.update(0.0, 1.1);
    a.setLocalSequence(1);
    quarn::test::LogCapture log;
    a.sendPacket(Packet("late", 4));
    EXPECT_FALSE(log.contains("exists")) << log.text();
}

TEST_F(ReliableConnectionTest, RoundTripTimeFollowsTheAgeOfAcknowledgedPackets)
{
    a.sendPacket(Packet("x", 1));
    a.update(0.0, 0.25);
    ASSERT_EQ(receive(b), 1);
    b.sendPacket(Packet("y", 1));
    ASSERT_EQ(receive(a), 1);
    // The estimate starts at 0 and moves a tenth of the way to the measured 0.25. The factor must
    // be the float 0.1f widened to double: it differs from 0.1 by about 1.5e-9, which would exceed
    // the 1e-12 tolerance.
    EXPECT_NEAR(a.getRoundTripTime(), 0.25 * static_cast<double>(0.1f), 1e-12);
    a.update(0.0, 0.1);
    EXPECT_GT(a.getSentBandwidth(), 0.0);
}

TEST_F(ReliableConnectionTest, SequencesWrapAndDuplicatesAddNoRecord)
{
    // Steps of less than half the range keep each one more recent than the last.
    const std::uint32_t sequences[] = {0x7FFFFFFFu, 0xBFFFFFFFu, 0xFFFFFFFFu};
    // The middle value is needed: going straight from 0x7FFFFFFF to 0xFFFFFFFF is a step of
    // 0x80000000, which does not count as more recent.
    for (std::uint32_t sequence : sequences) {
        a.setLocalSequence(sequence);
        a.sendPacket(Packet("m", 1));
        ASSERT_EQ(receive(b), 1);
        EXPECT_EQ(b.getRemoteSequence(), sequence);
    }
    EXPECT_EQ(a.getLocalSequence(), 0u) << "the sequence after the largest is 0";
    a.sendPacket(Packet("n", 1));
    ASSERT_EQ(receive(b), 1);
    EXPECT_EQ(b.getRemoteSequence(), 0u);

    const std::size_t records = b.getReceivedRecordCount();
    a.setLocalSequence(0);
    a.sendPacket(Packet("again", 5));
    ASSERT_EQ(receive(b), 5);
    // The duplicate is still delivered and counted: three from the loop, then "n" and "again".
    EXPECT_EQ(b.getReceivedPackets(), 5u);
    EXPECT_EQ(b.getReceivedRecordCount(), records) << "the duplicate added no record";
}

// b's first packet is lost; a, having received nothing, must not report it
// arrived, and a first arrival is the newest whatever its number.
TEST_F(ReliableConnectionTest, NothingIsAcknowledgedBeforeItArrived)
{
    // Measured from 0 this number lies more than half the range ahead and would compare as older,
    // so it is accepted only if the first arrival skips the comparison.
    a.setLocalSequence(0x90000000u);
    a.sendPacket(Packet("hi", 2));
    ASSERT_EQ(receive(b), 2);
    EXPECT_EQ(b.getRemoteSequence(), 0x90000000u);
    b.sendPacket(Packet("lost", 4));
    std::vector<std::uint8_t> drop(64);
    IPAddress sender;
    ASSERT_GT(a.getSocket()->receive(sender, drop.data(), 64), 0);

    a.sendPacket(Packet("again", 5));
    ASSERT_EQ(receive(b), 5);
    // Numbering starts at 0, so b's lost packet was sequence 0. A header from a that has received
    // nothing must not be taken as acknowledging that number.
    EXPECT_EQ(b.getAckedPackets(), 0u);
    EXPECT_EQ(b.getPendingAckCount(), 1u);
    b.update(0.0, 1.1);
    EXPECT_EQ(b.getLostPackets(), 1u);

    b.sendPacket(Packet("seen", 4));
    ASSERT_EQ(receive(a), 4);
    a.sendPacket(Packet("ack", 3));
    ASSERT_EQ(receive(b), 3);
    EXPECT_EQ(b.getAckedPackets(), 1u) << "what arrived is acknowledged";
}

// However the sender orders its sequences, only the 34 up to the newest are
// remembered.
TEST_F(ReliableConnectionTest, BackwardsSequencesKeepTheReceivedRecordsBounded)
{
    for (std::uint32_t sequence = 1000; sequence > 800; --sequence) {
        a.setLocalSequence(sequence);
        a.sendPacket(Packet("b", 1));
        ASSERT_EQ(receive(b), 1);
        // Checked after each arrival, so the bound holds without waiting for an update to trim the
        // records.
        ASSERT_LE(b.getReceivedRecordCount(), 34u) << "after " << sequence;
    }
    b.update(0.0, 0.1);
    // The sequences kept are 1000 down to 967. The other 166 packets still count as received
    // below.
    EXPECT_EQ(b.getReceivedRecordCount(), 34u);
    EXPECT_EQ(b.getRemoteSequence(), 1000u);
    EXPECT_EQ(b.getReceivedPackets(), 200u);
}

TEST_F(ReliableConnectionTest, AHeaderWithoutPayloadIsDropped)
{
    a.sendPacket(Packet());
    // An empty packet still sends a header, yet the receiver reports size 0 and leaves its counter
    // alone.
    EXPECT_EQ(receive(b), 0);
    EXPECT_EQ(b.getReceivedPackets(), 0u);
}

} // namespace
} // namespace quarn::io::net
