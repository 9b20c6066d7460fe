// Sound played through wxSound reaches the SDL output byte for byte, stops at
// once when asked and is replaced by the next sound. SDL's disk driver stands
// for the sound card: it writes everything played to a file, in real time.

#include "audio_test_support.h"
#include "sound_backend.h"

#include <wx/init.h>
#include <wx/sound.h>

#include <cstdlib>
#include <thread>

using namespace audio_test;

namespace
{

// Never-silent samples, so the played stretch stands out from the silence
// an idle device writes. Positive or negative throughout, so two sounds
// played one after the other can be told apart.
std::vector<std::int16_t> TestSamples(std::size_t count, bool positive)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto magnitude = static_cast<std::int16_t>(1 + (i * 37) % 30000);
        samples[i] = positive ? magnitude : static_cast<std::int16_t>(-magnitude);
    }
    return samples;
}

std::vector<std::int16_t> AsSamples(const Bytes& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(Le16(bytes, 2 * i));
    return samples;
}

// Reads a played stream: silence, then the runs of sound in their order.
class OutputReader
{
public:
    explicit OutputReader(const Bytes& bytes) : m_samples(AsSamples(bytes)) {}

    void SkipSilence()
    {
        while (m_at < m_samples.size() && m_samples[m_at] == 0)
            ++m_at;
    }
    // How many of the expected samples follow, from their start.
    std::size_t MatchPrefix(const std::vector<std::int16_t>& expected)
    {
        std::size_t n = 0;
        while (n < expected.size() && m_at < m_samples.size() && m_samples[m_at] == expected[n]) {
            ++n;
            ++m_at;
        }
        return n;
    }
    bool OnlySilenceLeft()
    {
        SkipSilence();
        return m_at == m_samples.size();
    }

private:
    std::vector<std::int16_t> m_samples;
    std::size_t m_at = 0;
};

class PlaybackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static int count = 0;
        m_path = TempPath("played_" + std::to_string(++count) + ".raw");
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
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
    Bytes Played()
    {
        wxSound::UnloadBackend();
        return ReadBytes(m_path);
    }

    std::string m_path;
};

struct ExactCase
{
    std::uint32_t rate;
    std::size_t samples;
};

class PlaybackExactTest : public PlaybackTest, public testing::WithParamInterface<ExactCase>
{
};

TEST_P(PlaybackExactTest, AsyncPlayWritesExactlyTheSamples)
{
    const auto samples = TestSamples(GetParam().samples, true);
    wxSound sound;
    Load(sound, GetParam().rate, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    OutputReader out(Played());
    out.SkipSilence();
    EXPECT_EQ(out.MatchPrefix(samples), samples.size());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaybackExactTest,
                         testing::Values(ExactCase{8000, 800}, ExactCase{22050, 2205}, ExactCase{44100, 4410}),
                         [](const testing::TestParamInfo<ExactCase>& info) {
                             return std::to_string(info.param.rate) + "Hz";
                         });

TEST_F(PlaybackTest, SyncPlayReturnsWhenTheSoundHasBeenHandedOver)
{
    const auto samples = TestSamples(1600, true);
    wxSound sound;
    Load(sound, 16000, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_SYNC));
    EXPECT_FALSE(wxSound::IsPlaying());

    OutputReader out(Played());
    out.SkipSilence();
    EXPECT_EQ(out.MatchPrefix(samples), samples.size());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

TEST_F(PlaybackTest, LoopedSoundPlaysOnce)
{
    const auto samples = TestSamples(800, true);
    wxSound sound;
    Load(sound, 8000, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC | wxSOUND_LOOP));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    OutputReader out(Played());
    out.SkipSilence();
    EXPECT_EQ(out.MatchPrefix(samples), samples.size());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

// A long sound cut short, by Stop or by playing the next one: what follows
// its cut-off beginning is only the next sound, whole, then silence.
class PlaybackCutTest : public PlaybackTest, public testing::WithParamInterface<bool>
{
};

TEST_P(PlaybackCutTest, NextSoundReplacesTheRestOfTheFirst)
{
    const bool stopFirst = GetParam();
    const auto longSamples = TestSamples(80000, true); // 10 s
    const auto shortSamples = TestSamples(800, false);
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

    OutputReader out(Played());
    out.SkipSilence();
    EXPECT_LT(out.MatchPrefix(longSamples), longSamples.size());
    out.SkipSilence();
    EXPECT_EQ(out.MatchPrefix(shortSamples), shortSamples.size());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

INSTANTIATE_TEST_SUITE_P(StopOrNot, PlaybackCutTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "StoppedFirst" : "PlayedOver";
                         });

TEST_F(PlaybackTest, StopSilencesAtOnce)
{
    const auto samples = TestSamples(80000, true); // 10 s
    wxSound sound;
    Load(sound, 8000, samples);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    wxSound::Stop();
    EXPECT_FALSE(wxSound::IsPlaying());

    OutputReader out(Played());
    out.SkipSilence();
    EXPECT_LT(out.MatchPrefix(samples), samples.size());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

TEST_F(PlaybackTest, StopEndsASynchronousPlayOnAnotherThread)
{
    const auto samples = TestSamples(80000, true); // 10 s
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
    const auto samples = TestSamples(800, true);
    for (const std::uint32_t rate : {1u, 2u, 3999u}) {
        wxSound slow;
        Load(slow, rate, TestSamples(400, false));
        EXPECT_FALSE(slow.Play(wxSOUND_ASYNC)) << rate;
        wxSound::Stop();
    }
    wxSound sound;
    Load(sound, 8000, samples);
    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

    OutputReader out(Played());
    out.SkipSilence();
    EXPECT_EQ(out.MatchPrefix(samples), samples.size());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

TEST_F(PlaybackTest, StopWithNothingPlayingIsHarmless)
{
    wxSound::Stop();
    EXPECT_FALSE(wxSound::IsPlaying());
}

TEST_F(PlaybackTest, SoundTooShortToTellItsLayoutPlaysSilence)
{
    wxSound sound;
    Load(sound, 8000, TestSamples(3, true));

    EXPECT_TRUE(sound.Play(wxSOUND_SYNC));

    OutputReader out(Played());
    EXPECT_TRUE(out.OnlySilenceLeft());
}

} // namespace

int main(int argc, char** argv)
{
    // Real-time pacing (no SDL_DISKAUDIODELAY): an idle device then writes
    // silence at the sound's rate rather than as fast as the disk allows.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    unsetenv("SDL_DISKAUDIODELAY");
    testing::InitGoogleTest(&argc, argv);
    const wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return EXIT_FAILURE;
    return RUN_ALL_TESTS();
}
