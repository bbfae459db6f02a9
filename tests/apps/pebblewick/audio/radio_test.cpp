/*
 * Tests the radio's playlists, song changes, pausing and status bubbles on a silent device whose
 * channels log what they are told. The fixture puts tape priorities into a settings layer, makes
 * the radio and steps a hand-driven clock through the sound system; tests then read the device
 * log, the current song or the bubble. Which tapes are owned comes from a file-wide list that a
 * test may change while the radio exists. radio is null until levelPlays() is called, so that call
 * has to come before a test uses it.
 */
#include "apps/pebblewick/audio/radio.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/audio/playlistinterface.h"
#include "apps/pebblewick/audio/selectedtapeplaylist.h"
#include "apps/pebblewick/audio/shufflelevelplaylist.h"
#include "apps/pebblewick/audio/song.h"
#include "apps/pebblewick/audio/soundsystem.h"
#include "apps/pebblewick/audio/tapetitletable.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/audio/nullaudiodevice.h"
#include "quarn/audio/samplebuffer.h"
#include "quarn/audio/sound.h"
#include "tests/apps/pebblewick/scenario/speechtestsupport.h"
#include "tests/support/logcapture.h"

namespace radio_test {
namespace {

using quarn::pebblewick::soundsystem::PlayListInterface;
using quarn::pebblewick::soundsystem::Radio;
using quarn::pebblewick::soundsystem::SelectedTapePlaylist;
using quarn::pebblewick::soundsystem::ShuffleLevelPlaylist;
using quarn::pebblewick::soundsystem::Song;
using quarn::pebblewick::soundsystem::SongRefPtr;
using quarn::pebblewick::soundsystem::SoundSystem;
using quarn::pebblewick::test::bubbleText;
using Log = std::vector<std::string>;

constexpr int RATE = 100;

// An audio device whose channels note what they are told, by sound name.
class RecordingAudioDevice : public quarn::audio::NullAudioDevice
{
public:
    class Channel : public quarn::audio::NullOutputChannel
    {
    public:
        Channel(quarn::audio::SampleStream* stream, RecordingAudioDevice& device)
            : NullOutputChannel(stream), m_device(device)
        {
        }
        void play() override
        {
            note("play");
            NullOutputChannel::play();
        }
        void stop() override
        {
            // Asked before the base class stops the channel, since afterwards the answer would be
            // no. Stopping an idle channel thus leaves no line in the log.
            if (isPlaying())
                note("stop");
            NullOutputChannel::stop();
        }
        void pause() override
        {
            note("pause");
            NullOutputChannel::pause();
        }
        void resume() override
        {
            note("resume");
            NullOutputChannel::resume();
        }

    private:
        // A stream that is not in names is logged with an empty name instead of failing, because
        // operator[] adds the missing entry.
        void note(const std::string& what) { m_device.log.push_back(what + " " + m_device.names[getStream()]); }
        RecordingAudioDevice& m_device;
    };

    quarn::audio::OutputChannel* createChannelImpl(quarn::audio::SampleStream* stream) override
    {
        return new Channel(stream, *this);
    }

    std::map<quarn::audio::SampleStream*, std::string> names;
    Log log;
};

// Silence of that length; a negative length is a stream that cannot tell.
class Silence : public quarn::audio::SampleBuffer
{
public:
    explicit Silence(double seconds) : m_unknown(seconds < 0.0)
    {
        quarn::audio::SampleFormat format;
        format.channels = 1;
        format.sampleRate = RATE;
        format.bitsPerSample = 8;
        format.bytesPerFrame = 1;
        // An unknown length still gets one second of data, 100 frames, so there is something to
        // play while length() answers -1. 0x80 is the middle of the unsigned 8-bit range, hence
        // silence.
        const std::string frames(static_cast<size_t>((m_unknown ? 1.0 : seconds) * RATE), '\x80');
        setData(frames.data(), static_cast<std::int32_t>(frames.size()), format);
    }
    double length() override { return m_unknown ? -1.0 : SampleBuffer::length(); }

private:
    bool m_unknown;
};

// Indexes of the owned tapes, counted from 0, so tape 3 is entered as 2. The list is global
// because collected() is handed over as a plain function and has no fixture to ask; the
// constructor empties it between tests.
std::vector<int> owned;

int collected(int item)
{
    for (int tape : owned)
        if (item == PlayListInterface::FIRST_TAPE_ITEM + tape)
            return 1;
    return 0;
}

class RadioTest : public ::testing::Test, public quarn::pebblewick::test::SpeechFixture
{
protected:
    RadioTest() : settings(quarn::pebblewick::kernel::Settings::registryMutable().pushLayer("radio test"))
    {
        owned.clear();
        PlayListInterface::setCollectedCount(&collected);
        world.nodes["rucksack"] = new quarn::objects::Node();
        sounds = new SoundSystem(&level, quarn::pebblewick::kernel::Settings::registryMutable());
        level.sounds = sounds.get();
    }
    // The radio, if a test made one, stops while its sound system still exists. The level's
    // pointer is cleared before the system is released, so it does not dangle. The registry is
    // shared by the process, and popping the layer keeps these priorities out of the next test.
    ~RadioTest() override
    {
        if (radio)
            radio->stop();
        sounds->setRadio(nullptr);
        sounds->removeAllControllers();
        level.sounds = nullptr;
        sounds = nullptr;
        PlayListInterface::setCollectedCount(nullptr);
        quarn::pebblewick::kernel::Settings::registryMutable().popLayer("radio test");
    }

    // The level plays those tapes (numbers 1 to 17); its radio is made now.
    void levelPlays(std::initializer_list<int> numbers)
    {
        // Callers count tapes from 1 as the keys do, but tapeNumber() takes an index from 0: 3
        // becomes index 2 and the setting ends in tape_03.
        for (int number : numbers)
            settings.setValue("audio.playlist.tape_" + Radio::tapeNumber(number - 1), "3");
        radio = new Radio(nullptr);
        sounds->setRadio(radio.get());
    }
    // A song of that length preloaded under "music.tape_" + number.
    void preload(int number, double seconds)
    {
        const std::string key = "music.tape_" + Radio::tapeNumber(number - 1);
        quarn::audio::SoundRefPtr sound(new quarn::audio::Sound(&device));
        quarn::core::RefPtr<Silence> stream(new Silence(seconds));
        device.names[stream.get()] = key.substr(6);
        sound->setSourceStream(stream.get());
        streams.push_back(stream);
        quarn::assets::DefaultResourceRefPtr resource(new quarn::assets::DefaultResource());
        resource->setData(sound.get(), 1);
        provider.addResource(key, resource.get());
        resources.push_back(resource);
    }
    // Frames of 0.1 s up to that time.
    void runUntil(double until)
    {
        // The argument is a point on the level's clock, not a span: runUntil(1.1) after
        // runUntil(1.0) adds one frame. The tolerance absorbs rounding, since ten additions of 0.1
        // give slightly less than 1.0 and would otherwise cost an eleventh frame.
        while (level.clock + 1e-9 < until) {
            level.clock += 0.1;
            sounds->update(level.clock, 0.1);
            level.scheduler->update(level.clock, 0.1);
        }
    }
    std::string current() { return radio->getCurrentSong() ? radio->getCurrentSong()->getKey() : "(none)"; }

    quarn::pebblewick::settings::SettingsContainer& settings;
    RecordingAudioDevice device;
    std::vector<quarn::core::RefPtr<Silence>> streams;
    quarn::core::RefPtr<SoundSystem> sounds;
    quarn::core::RefPtr<Radio> radio;
};

// Tapes 3 and 9 owned (indexes 2 and 8), the level listing 3, 9 and 12:
// 3, then 9, then 3 again; the collected list has the same owned tapes.
TEST_F(RadioTest, PlaylistsTakeOwnedTapesInOrderAndWrap)
{
    owned = {2, 8};
    levelPlays({3, 9, 12});
    PlayListInterface* list = radio->getLevelPlaylist();
    // Tape 12 is in the list although it is not owned: ownership is asked in next(), which is why
    // clearing owned below takes effect without a new radio.
    ASSERT_EQ(list->getSongs().size(), 3u);
    Song* first = list->next(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getKey(), "music.tape_03");
    Song* second = list->next(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getKey(), "music.tape_09");
    EXPECT_EQ(list->next(second), first) << "wraps past tape 12, which is not owned";

    // The collected list keeps no songs, as getSongs() shows, yet next() hands one out, so the
    // test holds the result by reference.
    SongRefPtr selected(radio->getSelectedTapePlaylist()->next(nullptr));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->getKey(), "music.tape_03");
    EXPECT_TRUE(radio->getSelectedTapePlaylist()->getSongs().empty());
    SongRefPtr afterNine(radio->getSelectedTapePlaylist()->next(second));
    EXPECT_EQ(afterNine->getTapeIndex(), 2);
    SongRefPtr notATape(new Song(-1, "music.credits", true));
    EXPECT_EQ(list->next(notATape.get()), first) << "a song that is no tape is followed by the first";

    owned.clear();
    EXPECT_EQ(list->next(nullptr), nullptr);
    EXPECT_EQ(radio->getSelectedTapePlaylist()->next(nullptr), nullptr);
}

// Zero, a negative number and a text that is no number each count as no priority. The tapes 4 to 6
// are owned as indexes 3 to 5, so ownership is not what keeps them out.
TEST_F(RadioTest, ALevelWithoutPrioritiesListsNoTape)
{
    settings.setValue("audio.playlist.tape_04", "0");
    settings.setValue("audio.playlist.tape_05", "-2");
    settings.setValue("audio.playlist.tape_06", "x");
    owned = {3, 4, 5};
    levelPlays({});
    EXPECT_TRUE(radio->getLevelPlaylist()->getSongs().empty());
    EXPECT_EQ(radio->getLevelPlaylist()->next(nullptr), nullptr);
}

// A valid key has a part before the dot, then tape_ and two digits from 01 to 17, and gives the
// number minus one. The first part need not be music: sound.tape_02 gives 1, while tape_01 without
// such a part gives -1.
TEST_F(RadioTest, TapeIndexesOfKeys)
{
    const std::pair<const char*, int> cases[] = {
        {"music.tape_01", 0}, {"music.tape_06", 5},  {"music.tape_17", 16}, {"music.tape_18", -1},
        {"music.tape_6", -1}, {"music.other", -1},   {"music.", -1},        {"tape_01", -1},
        {"sound.tape_02", 1}, {"music.tape_01x", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Radio::tapeIndexOfKey(c.first), c.second) << c.first;
}

TEST_F(RadioTest, SongBubblesShowPictureArtistAndTitleAndNoPictureInRetroLevels)
{
    const std::string credits = quarn::pebblewick::soundsystem::tapeTitleTable[5];
    const std::string artist = credits.substr(0, credits.find(" - "));
    const std::size_t title = credits.find(" - ") + 3;
    const std::string names =
        "***" + artist + "***\n**" + credits.substr(title, credits.find(" # ") - title) + "**";
    const std::wstring full = Radio::songBubbleText(5, false);
    EXPECT_EQ(std::string(full.begin(), full.end()), "****[textures.bubbleimages.tape_06]****\n" + names);
    const std::wstring retro = Radio::songBubbleText(5, true);
    EXPECT_EQ(std::string(retro.begin(), retro.end()), names);

    // Played, a tape is named in a status bubble of the radio; any other
    // song is not.
    levelPlays({});
    preload(6, 10.0);
    level.retro = true;
    radio->playSong("music.tape_06", false);
    EXPECT_EQ(bubbleText(director().getStatusBubble()), names);
    EXPECT_EQ(director().getStatusBubble()->getActor()->getName(), "radio");
    // Without this the tape's bubble would still be up, and the last check could not tell whether
    // the second song made one.
    director().hideStatusBubble();
    radio->playSong("music.credits", true);
    EXPECT_EQ(director().getStatusBubble(), nullptr);
}

// Songs of 5 s: the next starts a second before the end, while the last
// fades out for 0.9 s.
TEST_F(RadioTest, SongsFollowEachOtherOverlappingOneSecond)
{
    owned = {2, 8};
    levelPlays({3, 9});
    preload(3, 5.0);
    preload(9, 5.0);
    runUntil(1.0);
    EXPECT_TRUE(device.log.empty()) << "off until played";
    radio->play();
    // play() starts no song by itself; the next update does, near 1.1 s. The song's last second
    // then begins near 5.1 s, so nothing has changed at 5.0 but tape 9 is playing by 5.2.
    runUntil(1.1);
    EXPECT_EQ(device.log, (Log{"play tape_03"}));
    EXPECT_EQ(current(), "music.tape_03");
    EXPECT_NE(bubbleText(director().getStatusBubble()).find("tape_03"), std::string::npos);

    runUntil(5.0);
    EXPECT_EQ(device.log, (Log{"play tape_03"})) << "more than a second left";
    runUntil(5.2);
    EXPECT_EQ(device.log, (Log{"play tape_03", "play tape_09"}));
    EXPECT_EQ(current(), "music.tape_09");
    runUntil(5.8);
    EXPECT_EQ(device.log.size(), 2u) << "both play while the first fades";
    runUntil(6.4);
    EXPECT_EQ(device.log, (Log{"play tape_03", "play tape_09", "stop tape_03"}));
    // Tape 9 began near 5.2 s, so its own last second starts near 9.2 s and tape 3 is back well
    // before 10.5.
    runUntil(10.5);
    EXPECT_EQ(current(), "music.tape_03") << "after the last owned tape, the first again";
}

TEST_F(RadioTest, PauseThenPlayResumesTheSameSongWhereItWas)
{
    owned = {2};
    levelPlays({3});
    preload(3, 20.0);
    radio->play();
    runUntil(3.0);
    Song* song = radio->getCurrentSong();
    ASSERT_NE(song, nullptr);
    const double at = song->getController()->getTime();
    radio->pause();
    EXPECT_TRUE(radio->isPlaying() && radio->isPaused());
    // The pause lasts 27 s while the song has about 17 s left, so a clock that went on would have
    // ended it.
    runUntil(30.0);
    EXPECT_EQ(song->getController()->getTime(), at) << "paused longer than the song has left, it keeps its place";
    radio->play();
    EXPECT_EQ(radio->getCurrentSong(), song);
    // A single play line shows that the channel was resumed and not started again. Full volume
    // with a fade time of 0 shows that it returns without a fade-in.
    EXPECT_EQ(device.log, (Log{"play tape_03", "pause tape_03", "resume tape_03"}));
    EXPECT_EQ(song->getController()->getVolume(), 1.0f);
    EXPECT_EQ(song->getController()->getFadeTime(), 0.0f);
    radio->stop();
    EXPECT_FALSE(radio->isPlaying());
    EXPECT_EQ(radio->getCurrentSong(), nullptr);
}

// A song that cannot play is passed over, not retried every frame with a
// line and a bubble each time; with none playable the radio stays silent.
TEST_F(RadioTest, SongsThatCannotPlayArePassedOverOnceAndLoggedOnce)
{
    owned = {2, 8};
    levelPlays({3, 9});
    // Tape 3 is owned and listed but not preloaded, so tape 9 takes over. Twenty frames run up to
    // 2.0 s, and still there is one log line.
    preload(9, 30.0);
    quarn::test::LogCapture log;
    radio->play();
    runUntil(2.0);
    EXPECT_EQ(current(), "music.tape_09");
    EXPECT_EQ(log.count("music.tape_03 cannot play"), 1);

    radio->stop();
    // The controllers are removed before the sounds they drive lose their provider and resources.
    // From here on both tapes fail.
    sounds->removeAllControllers();
    provider.clear();
    resources.clear();
    radio->play();
    director().hideStatusBubble();
    runUntil(4.0);
    EXPECT_EQ(current(), "(none)");
    EXPECT_EQ(log.count("music.tape_09 cannot play"), 1);
    EXPECT_EQ(log.count("music.tape_03 cannot play"), 2) << "once more after the restart, then no more";
    EXPECT_EQ(director().getStatusBubble(), nullptr);
}

// playSong() takes a tape that is neither owned nor listed. The stream holds one second of data
// but reports -1, so after 5 s the song still counts as playing. isFinished() follows the channel
// and turns true right after its stop(), without an update in between.
TEST_F(RadioTest, ASongOfUnknownLengthEndsWhenItsChannelStops)
{
    levelPlays({});
    preload(4, -1.0);
    radio->playSong("music.tape_04", false);
    Song* song = radio->getCurrentSong();
    runUntil(5.0);
    EXPECT_FALSE(song->isFinished());
    EXPECT_EQ(current(), "music.tape_04");
    song->getController()->getSound()->getChannel()->stop();
    EXPECT_TRUE(song->isFinished());
}

TEST_F(RadioTest, TheSoundSystemRunsTheRadioOnlyWhilePlayingOnStepsAboveTheThreshold)
{
    owned = {2};
    levelPlays({3});
    preload(3, 20.0);
    sounds->update(0.0, 0.1);
    EXPECT_EQ(current(), "(none)") << "not playing";
    radio->play();
    sounds->update(0.0, static_cast<double>(0.00001f));
    EXPECT_EQ(current(), "(none)");
    sounds->update(0.0, 0.1);
    EXPECT_EQ(current(), "music.tape_03");
}

// The next collected tape plays at once; the level's list follows it.
TEST_F(RadioTest, TheNextSelectedTapeThenTheLevelsListAfterIt)
{
    owned = {2, 8, 11};
    levelPlays({3, 12});
    for (int number : {3, 9, 12})
        preload(number, 5.0);
    // Tape 9 is the next owned tape after 3 but is not on the level's list. That list still goes
    // on with 12 instead of starting over at 3, near 4.0 s, a second before tape 9 ends.
    radio->playSong("music.tape_03", false);
    radio->playNextSelectedTape();
    EXPECT_EQ(current(), "music.tape_09");
    EXPECT_EQ(radio->getCurrentPlaylist(), radio->getLevelPlaylist());
    runUntil(4.5);
    EXPECT_EQ(current(), "music.tape_12");

    // With nothing left to choose the current song goes, but the radio stays switched on.
    owned.clear();
    radio->playNextSelectedTape();
    EXPECT_TRUE(radio->isPlaying());
    EXPECT_EQ(current(), "(none)");
}

// The radio key: a playing radio pauses and complains; a paused one plays
// on and names its song.
TEST_F(RadioTest, TheRadioKeyPausesWithARemarkAndResumesWithTheSongsName)
{
    owned = {2};
    levelPlays({3});
    preload(3, 20.0);
    radio->play();
    runUntil(1.0);
    level.radio = radio.get();
    director().toggleRadio();
    EXPECT_TRUE(radio->isPaused());
    EXPECT_EQ(bubbleText(director().getStatusBubble()), "Booooring ...");
    director().toggleRadio();
    EXPECT_FALSE(radio->isPaused());
    EXPECT_NE(bubbleText(director().getStatusBubble()).find("tape_03"), std::string::npos);
    EXPECT_EQ(device.log, (Log{"play tape_03", "pause tape_03", "resume tape_03"}));
}

} // namespace
} // namespace radio_test
