// Sound played through wxSound reaches the SDL output byte for byte, stops at
// once when asked and is replaced by the next sound. SDL's disk driver stands
// for the sound card: it writes everything played to a file, in real time.

#include "audio_threads.h"
#include "disk_audio.h"
#include "played_stream.h"
#include "signals.h"
#include "sound_backend.h"
#include "temp_files.h"

#include <SDL.h>
#include <wx/init.h>
#include <wx/sound.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace koevra_test;

namespace
{

class PlaybackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static int count = 0;
        m_path = TempPath("played_" + std::to_string(++count) + ".raw");
        PlayInto(m_path);
        InstallSoundBackend();
    }
    void TearDown() override
    {
        wxSound::UnloadBackend();
        std::remove(m_path.c_str());
    }

    static void Load(wxSound& sound, std::uint32_t rate, const std::vector<std::int16_t>& samples)
    {
        const Bytes image = MonoWavImage(rate, samples);
        ASSERT_TRUE(sound.Create(image.size(), image.data()));
        ASSERT_TRUE(sound.IsOk());
    }

    // Closes the output so that all it wrote is in the file.
    std::vector<std::int16_t> Played()
    {
        wxSound::UnloadBackend();
        return SamplesOf(ReadBytes(m_path));
    }

    std::string m_path;
};

struct ExactCase
{
    std::uint32_t rate;
    std::size_t samples;
};

void PrintTo(const ExactCase& c, std::ostream* out)
{
    *out << c.samples << " samples at " << c.rate << " Hz";
}

class PlaybackExactTest : public PlaybackTest, public testing::WithParamInterface<ExactCase>
{
};

TEST_P(PlaybackExactTest, AsyncPlayWritesExactlyTheSamples)
{
    const auto samples = RampSamples(static_cast<int>(GetParam().samples));
    wxSound sound;
    Load(sound, GetParam().rate, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    EXPECT_TRUE(PlayedExactly(Played(), samples));
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaybackExactTest,
                         testing::Values(ExactCase{8000, 800}, ExactCase{22050, 2205}, ExactCase{44100, 4410}),
                         [](const testing::TestParamInfo<ExactCase>& info) {
                             return std::to_string(info.param.rate) + "Hz";
                         });

// Played to its end without the test closing the output: every sample reaches
// the device however its buffer divides the sound, then the output rests and
// closes by itself (its file stops growing, no audio thread is left).
struct ToTheEndCase
{
    bool instant; // SDL_DISKAUDIODELAY=0 rather than real-time pace
    std::uint32_t rate;
    std::size_t samples; // never a whole number of device buffers
};

void PrintTo(const ToTheEndCase& c, std::ostream* out)
{
    *out << c.samples << " samples at " << c.rate << " Hz, "
         << (c.instant ? "instant" : "real-time") << " pace";
}

class PlaybackToTheEndTest : public PlaybackTest, public testing::WithParamInterface<ToTheEndCase>
{
};

TEST_P(PlaybackToTheEndTest, EverySampleArrivesThenTheIdleOutputCloses)
{
    if (GetParam().instant)
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    const auto samples = RampSamples(static_cast<int>(GetParam().samples));
    wxSound sound;
    Load(sound, GetParam().rate, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    EXPECT_TRUE(WaitFor([] { return AudioThreads("SDLAudioP") == 1; }));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));
    ASSERT_TRUE(WaitFor([] { return AudioThreads("SDLAudioP") == 0; }));
    // The driver writes its file through a buffer that is emptied only when
    // the device closes, after its thread has ended: the output lets go of
    // the audio layer only once the device is closed.
    ASSERT_TRUE(WaitFor([] { return SDL_WasInit(SDL_INIT_AUDIO) == 0; }));
    const Bytes played = ReadBytes(m_path);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(std::filesystem::file_size(m_path), played.size());
    unsetenv("SDL_DISKAUDIODELAY");

    EXPECT_TRUE(PlayedExactly(SamplesOf(played), samples));
}

INSTANTIATE_TEST_SUITE_P(
    RatesAndPaces, PlaybackToTheEndTest,
    testing::Values(ToTheEndCase{false, 8000, 9001}, ToTheEndCase{false, 16000, 17777},
                    ToTheEndCase{false, 22050, 30011}, ToTheEndCase{false, 44100, 45007},
                    ToTheEndCase{true, 8000, 180066}, ToTheEndCase{true, 16000, 17777},
                    ToTheEndCase{true, 22050, 30011}, ToTheEndCase{true, 44100, 324860}),
    [](const testing::TestParamInfo<ToTheEndCase>& info) {
        return std::string(info.param.instant ? "Instant" : "RealTime") + std::to_string(info.param.rate) + "Hz";
    });

TEST_F(PlaybackTest, SyncPlayReturnsWhenTheSoundHasBeenHandedOver)
{
    const auto samples = RampSamples(1600);
    wxSound sound;
    Load(sound, 16000, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_SYNC));
    EXPECT_FALSE(wxSound::IsPlaying());

    EXPECT_TRUE(PlayedExactly(Played(), samples));
}

TEST_F(PlaybackTest, LoopedSoundPlaysOnce)
{
    const auto samples = RampSamples(800);
    wxSound sound;
    Load(sound, 8000, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC | wxSOUND_LOOP));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    EXPECT_TRUE(PlayedExactly(Played(), samples));
}

// A long sound cut short, by Stop or by playing the next one: what follows
// its cut-off beginning is only the next sound, whole, then silence.
class PlaybackCutTest : public PlaybackTest, public testing::WithParamInterface<bool>
{
};

TEST_P(PlaybackCutTest, NextSoundReplacesTheRestOfTheFirst)
{
    const bool stopFirst = GetParam();
    const auto longSamples = RampSamples(80000); // 10 s
    const auto shortSamples = RampSamples(800, false);
    wxSound longSound;
    wxSound shortSound;
    Load(longSound, 8000, longSamples);
    Load(shortSound, 8000, shortSamples);

    ASSERT_TRUE(longSound.Play(wxSOUND_ASYNC));
    EXPECT_TRUE(wxSound::IsPlaying());
    if (stopFirst) {
        wxSound::Stop();
        EXPECT_FALSE(wxSound::IsPlaying());
    }
    ASSERT_TRUE(shortSound.Play(wxSOUND_ASYNC));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    EXPECT_TRUE(PlayedCutShort(Played(), longSamples, shortSamples));
}

INSTANTIATE_TEST_SUITE_P(StopOrNot, PlaybackCutTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "StoppedFirst" : "PlayedOver";
                         });

TEST_F(PlaybackTest, StopSilencesAtOnce)
{
    const auto samples = RampSamples(80000); // 10 s
    wxSound sound;
    Load(sound, 8000, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    wxSound::Stop();
    EXPECT_FALSE(wxSound::IsPlaying());

    EXPECT_TRUE(PlayedCutShort(Played(), samples));
}

TEST_F(PlaybackTest, StopEndsASynchronousPlayOnAnotherThread)
{
    const auto samples = RampSamples(80000); // 10 s
    wxSound sound;
    Load(sound, 8000, samples);

    // The device opens on this thread, as it does in the program, where
    // sounds play from the GUI thread.
    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    wxSound::Stop();

    bool played = false;
    std::thread player([&] { played = sound.Play(wxSOUND_SYNC); });
    ASSERT_TRUE(WaitFor([] { return wxSound::IsPlaying(); }));
    wxSound::Stop();
    player.join();

    EXPECT_TRUE(played);
    EXPECT_FALSE(wxSound::IsPlaying());
}

TEST_F(PlaybackTest, SoundsTooSlowForTheDeviceAreNotPlayed)
{
    // The next sound plays as usual: no device was left waiting out a buffer
    // of minutes.
    const auto samples = RampSamples(800);
    for (const std::uint32_t rate : {1u, 2u, 3999u}) {
        wxSound slow;
        Load(slow, rate, RampSamples(400, false));
        EXPECT_FALSE(slow.Play(wxSOUND_ASYNC)) << rate;
        wxSound::Stop();
    }
    wxSound sound;
    Load(sound, 8000, samples);
    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    EXPECT_TRUE(PlayedExactly(Played(), samples));
}

TEST_F(PlaybackTest, StopWithNothingPlayingIsHarmless)
{
    wxSound::Stop();
    EXPECT_FALSE(wxSound::IsPlaying());
}

TEST_F(PlaybackTest, SoundTooShortToTellItsLayoutPlaysSilence)
{
    wxSound sound;
    Load(sound, 8000, RampSamples(3));

    EXPECT_TRUE(sound.Play(wxSOUND_SYNC));

    EXPECT_TRUE(PlayedStream(Played()).OnlySilenceLeft());
}

} // namespace

int main(int argc, char** argv)
{
    // Real-time pacing (no SDL_DISKAUDIODELAY): an idle device then writes
    // silence at the sound's rate rather than as fast as the disk allows.
    UseDiskAudio(Pace::RealTime);
    testing::InitGoogleTest(&argc, argv);
    const wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return EXIT_FAILURE;
    return RUN_ALL_TESTS();
}
