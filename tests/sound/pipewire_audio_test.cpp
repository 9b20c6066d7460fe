// Playback and recording against a real PipeWire server with its PulseAudio
// service, as current desktops run it, started by the test itself, while
// every core is kept busy and another program plays at the same time. With
// the graph at the sounds' own rate every sample played is heard, in order
// and without a gap; with the graph at the usual desktop rate, where the
// server resamples, a steady tone comes through without a drop. A recording
// from a source fed with known sound holds exactly what the source
// delivered, from its first frame on.

#include "busy_machine.h"
#include "child_process.h"
#include "counting_frames.h"
#include "heard.h"
#include "mm_board_sound_file.h"
#include "pipewire_server.h"
#include "played_stream.h"
#include "recorded_wav.h"
#include "server_playback.h"
#include "signals.h"
#include "sound_backend.h"
#include "temp_files.h"
#include "tone_envelope.h"

#include <SDL.h>
#include <wx/init.h>
#include <wx/sound.h>

#include <cstdio>
#include <cstdlib>

using namespace koevra_test;

namespace
{

PipeWireServer* g_server = nullptr;

// The rate desktops run their graph at, unlike the sounds' 44.1 kHz.
constexpr int kDesktopRate = 48000;
// As loaded as during a parallel build: more burners than processors.
constexpr int kBurnersPerProcessor = 2;
// Plays and recordings in a row on one loaded server.
constexpr int kRuns = 3;

// Another program playing into a sink of its own throughout, as a desktop's
// browser or music player does, with the short buffers those ask for.
class OtherProgram
{
public:
    OtherProgram()
        : m_pacat({"pacat", "-d", "other", "--format=s16le", "--rate=48000", "--channels=2", "--raw",
                   "--latency-msec=10"},
                  "/dev/null", "/dev/urandom")
    {
    }

private:
    ChildProcess m_pacat;
};

class PipeWireTest : public testing::Test
{
protected:
    void TearDown() override
    {
        wxSound::UnloadBackend();
        g_server->Stop();
    }

    static void StartServer(int graphRate)
    {
        ASSERT_TRUE(g_server->Start(graphRate)) << "no PipeWire server could be started: " << g_server->Failure();
        InstallSoundBackend();
    }
};

using PipeWirePlaybackTest = PipeWireTest;

// Under a load beyond what the test itself makes (a parallel build with
// tests beside it), the server's own PulseAudio service now and then drops a
// cycle of sound from any client with the program's buffer: a plain client
// playing the same sound at the same time shows it. The program's play must
// be whole in every run where the plain client's is, and the server must
// have been fit to tell in some run.
class PlayedBeside
{
public:
    template <typename Check>
    void Expect(const HeardBeside& heard, Check whole)
    {
        const testing::AssertionResult plain = whole(heard.plain);
        EXPECT_TRUE(whole(heard.program) || !plain) << "the plain client's play beside it was whole";
        m_plainWhole += plain ? 1 : 0;
    }
    ~PlayedBeside() { EXPECT_GT(m_plainWhole, 0) << "the server dropped sound in every run"; }

private:
    int m_plainWhole = 0;
};

TEST_F(PipeWirePlaybackTest, EverySampleIsHeardInOrderWhileTheMachineIsBusy)
{
    StartServer(kLineRate);
    const OtherProgram other;
    const BusyMachine busy(kBurnersPerProcessor);
    PlayedBeside played;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("play " + std::to_string(run + 1));
        // Each of its own length and sign, so one play cannot pass for another.
        const Samples samples = RampSamples(3 * kLineRate + 321 * run, run % 2 == 0);
        played.Expect(PlayBesideAPlainClientAndHear(samples, kLineRate, kLineRate),
                      [&](const Samples& heard) { return PlayedExactly(heard, samples); });
    }
}

TEST_F(PipeWirePlaybackTest, AToneTheServerResamplesComesThroughWithoutAGapWhileTheMachineIsBusy)
{
    StartServer(kDesktopRate);
    const OtherProgram other;
    const BusyMachine busy(kBurnersPerProcessor);
    constexpr double kSeconds = 3;
    constexpr double kAmplitude = 8000;
    const Samples tone = HarmonicTone(static_cast<int>(kSeconds * kLineRate), kLineRate, 1000, {kAmplitude / 1000});
    PlayedBeside played;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("play " + std::to_string(run + 1));
        played.Expect(PlayBesideAPlainClientAndHear(tone, kLineRate, kDesktopRate), [&](const Samples& heard) {
            return ToneWithoutGap(heard, {kDesktopRate, kAmplitude, kSeconds});
        });
    }
}

// The driver SDL plays through, and the one the user names, if any.
struct DriverCase
{
    const char* named;
    const char* used;
};

void PrintTo(const DriverCase& c, std::ostream* out)
{
    *out << (c.named != nullptr ? c.named : "no driver named");
}

class PipeWireDriverTest : public PipeWireTest, public testing::WithParamInterface<DriverCase>
{
protected:
    void TearDown() override
    {
        PipeWireTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_P(PipeWireDriverTest, PlaysThroughThePulseAudioServiceUnlessTheUserNamesADriver)
{
    if (GetParam().named != nullptr)
        setenv("SDL_AUDIODRIVER", GetParam().named, 1);
    StartServer(kLineRate);
    wxSound sound;
    Load(sound, RampSamples(kLineRate / 2, true), kLineRate);
    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    const char* const driver = SDL_GetCurrentAudioDriver();
    EXPECT_STREQ(driver, GetParam().used);
    EXPECT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));
}

INSTANTIATE_TEST_SUITE_P(Drivers, PipeWireDriverTest,
                         testing::Values(DriverCase{nullptr, "pulseaudio"}, DriverCase{"pipewire", "pipewire"}),
                         [](const testing::TestParamInfo<DriverCase>& info) {
                             return std::string(info.param.named != nullptr ? info.param.named : "Unnamed");
                         });

// Feeds the line source's pipe with counting frames. The source reads only
// while something records from it, and the pipe holds the feeder back until
// then, so the frames go on counting from one recording to the next.
class Line
{
public:
    explicit Line(int seconds) : m_path(TempPath("line.raw"))
    {
        WriteBytes(m_path, CountingFrames(static_cast<std::size_t>(seconds) * kLineRate));
        m_cat = std::make_unique<ChildProcess>(std::vector<std::string>{"cat"}, g_server->LinePipe(), m_path);
    }
    ~Line()
    {
        m_cat.reset();
        std::remove(m_path.c_str());
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

private:
    std::string m_path;
    std::unique_ptr<ChildProcess> m_cat;
};

class PipeWireRecordTest : public PipeWireTest
{
protected:
    void SetUp() override { m_path = TempPath("recorded.wav"); }
    void TearDown() override
    {
        std::remove(m_path.c_str());
        PipeWireTest::TearDown();
    }

    // Records for the seconds and returns the file's data, after checking its
    // header describes exactly them.
    Bytes Record(int seconds) const
    {
        auto file = OpenRecordFile(m_path);
        EXPECT_NE(file, nullptr);
        if (!file)
            return {};
        EXPECT_TRUE(file->StartRecord(seconds));
        EXPECT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
        EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Complete);
        file.reset();
        return RecordedWavData(m_path, kLineRate, kLineChannels);
    }

    std::string m_path;
};

// Under such load the pipe source itself now and then skips some frames, and
// a plain client recording it meanwhile gets the same skip: what the source
// delivered is what that client heard.
TEST_F(PipeWireRecordTest, TheFileHoldsExactlyWhatTheSourceDeliveredWhileTheMachineIsBusy)
{
    StartServer(kLineRate);
    constexpr int kSeconds = 2;
    // Room for the time each recording's device is open before and after it.
    constexpr int kSlackSeconds = 30;
    const Line line(kRuns * kSeconds + kSlackSeconds);
    const OtherProgram other;
    const BusyMachine busy(kBurnersPerProcessor);
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("recording " + std::to_string(run + 1));
        Heard delivered("line", kLineChannels, kLineRate);
        ASSERT_TRUE(delivered.Listening());
        const Bytes data = Record(kSeconds);
        EXPECT_EQ(data.size(), static_cast<std::size_t>(kSeconds) * kLineRate * kCountingFrameBytes);
        EXPECT_EQ(LeadingSilentFrames(data), 0U) << "silence the source never delivered";
        EXPECT_TRUE(BrokenOnlyWhereTheSourceIs(data, delivered.Stop()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    PipeWireServer server;
    g_server = &server;
    const wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return EXIT_FAILURE;
    return RUN_ALL_TESTS();
}
