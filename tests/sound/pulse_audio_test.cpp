// Playback and recording against a real PulseAudio server that the test
// starts itself, with the machine kept busy: every sample played is heard,
// in order and without a gap; a recording holds exactly what the source
// delivered, from the source's frame at the moment the capture began; an
// idle program holds no playback stream; and when the server is killed
// mid-way the program carries on and works again once a server is back. The
// sinks run in the sounds' own format, so the comparisons are exact.

#include "audio_threads.h"
#include "busy_machine.h"
#include "child_process.h"
#include "counting_frames.h"
#include "heard.h"
#include "mm_board_sound_file.h"
#include "played_stream.h"
#include "pulse_server.h"
#include "recorded_wav.h"
#include "recording/audio_device_stream.h"
#include "server_playback.h"
#include "signals.h"
#include "sound_backend.h"
#include "temp_files.h"
#include "wav_bytes.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/sound.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace koevra_test;

namespace
{

PulseServer* g_server = nullptr;

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int PlaybackStreams()
{
    const std::string lines = OutputOf({"pactl", "list", "short", "sink-inputs"});
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
}

// Collects the program's log lines; lines logged on other threads arrive
// when the main thread flushes them, as the toolkit's idle handling does.
class LogLines : public wxLog
{
public:
    LogLines() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogLines() override { wxLog::SetActiveTarget(m_previous); }

    bool Has(const wxString& text)
    {
        wxLog::FlushActive();
        return std::find(m_lines.begin(), m_lines.end(), text) != m_lines.end();
    }

protected:
    void DoLogRecord(wxLogLevel, const wxString& text, const wxLogRecordInfo&) override { m_lines.push_back(text); }

private:
    wxLog* m_previous;
    std::vector<wxString> m_lines;
};

class PulseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_server->Start()) << "no PulseAudio server could be started";
        InstallSoundBackend();
    }
    void TearDown() override
    {
        wxSound::UnloadBackend();
        g_server->Kill();
    }

    // Plays the sound to its end and checks that the sink played exactly it.
    static void PlayAndHearExactly(const Samples& samples)
    {
        EXPECT_TRUE(PlayedExactly(PlayAndHear(samples, kPulseRate, kPulseRate), samples));
    }
};

using PulsePlaybackTest = PulseTest;

TEST_F(PulsePlaybackTest, EverySampleIsHeardInOrderWhileTheMachineIsBusy)
{
    const BusyMachine busy;
    PlayAndHearExactly(RampSamples(4 * kPulseRate + 321, true));
}

TEST_F(PulsePlaybackTest, AnIdleProgramHoldsNoPlaybackStream)
{
    const auto samples = RampSamples(kPulseRate / 2, true);
    wxSound sound;
    Load(sound, samples, kPulseRate);

    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    EXPECT_EQ(PlaybackStreams(), 1);
    ASSERT_TRUE(WaitFor([] { return PlaybackStreams() == 0; }));
    EXPECT_EQ(AudioThreads("SDLAudio"), 0);

    // The next play opens a stream again.
    PlayAndHearExactly(samples);
}

TEST_F(PulsePlaybackTest, AServerKilledWhilePlayingIsReportedAndTheNextServerPlays)
{
    LogLines log;
    wxSound sound;
    Load(sound, RampSamples(4 * kPulseRate, true), kPulseRate);
    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
    Sleep(1000);

    g_server->Kill();
    EXPECT_TRUE(WaitFor([&] { return log.Has("sound output lost, playback stopped."); }));
    EXPECT_FALSE(wxSound::IsPlaying());
    // Without a server nothing plays, and nothing hangs.
    wxSound::Stop();

    ASSERT_TRUE(g_server->Start());
    PlayAndHearExactly(RampSamples(kPulseRate + 77, false));
}

// Recording from the "line" sink's monitor, which a pacat child feeds with
// counting frames. The feeder keeps a second in the server, so the busy
// machine cannot make it run dry.

// Feeds the line sink for as long as a recording of the given length takes,
// with ample room for a start that a busy machine and the sanitizers slow
// down: a recording that outlasts the fed sound would hear silence.
class Line
{
public:
    explicit Line(int recordSeconds) : m_path(TempPath("line.raw"))
    {
        constexpr int kStartSlackSeconds = 30;
        const auto seconds = static_cast<std::size_t>(recordSeconds + kStartSlackSeconds);
        WriteBytes(m_path, CountingFrames(seconds * kPulseRate));
        m_pacat = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pacat", "-d", "line", "--format=s16le", "--rate=" + std::to_string(kPulseRate),
                                     "--channels=2", "--raw", "--latency-msec=1000"},
            "/dev/null", m_path);
    }
    ~Line()
    {
        m_pacat.reset();
        std::remove(m_path.c_str());
    }

    // Waits until the fed sound comes out of the sink.
    static bool Flowing() { return Heard("line.monitor", 2, kPulseRate).HearsSound(); }

private:
    std::string m_path;
    std::unique_ptr<ChildProcess> m_pacat;
};

class PulseRecordTest : public PulseTest
{
protected:
    void SetUp() override
    {
        PulseTest::SetUp();
        m_path = TempPath("recorded.wav");
    }
    void TearDown() override
    {
        AudioDeviceStream::DelayStartsForTesting(std::chrono::milliseconds(0));
        std::remove(m_path.c_str());
        PulseTest::TearDown();
    }

    // Records the seconds from the flowing line, to the end, and returns the
    // file's data. Two plain clients bracket the moment the capture began:
    // one listening from before the record command, one that starts once the
    // command has returned. The recording's first frame is the source's
    // frame at that moment, so it lies between their first frames: later
    // than the second client's, the start lost sound; earlier than the
    // first's, or silent, it holds sound from before.
    Bytes RecordFromTheLine(int seconds)
    {
        const Heard before("line.monitor", 2, kPulseRate);
        EXPECT_TRUE(before.Listening());
        auto file = OpenRecordFile(m_path);
        EXPECT_NE(file, nullptr);
        if (!file)
            return {};
        EXPECT_TRUE(file->StartRecord(seconds));
        const Heard after("line.monitor", 2, kPulseRate);
        EXPECT_TRUE(after.HearsSound());
        EXPECT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
        EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Complete);
        file.reset();

        const Bytes data = RecordedWavData(m_path, kPulseRate, 2);
        EXPECT_TRUE(BeginsBetween(data, before.SoFar(), after.SoFar()));
        return data;
    }

    std::string m_path;

private:
    static testing::AssertionResult BeginsBetween(const Bytes& data, const Bytes& before, const Bytes& after)
    {
        if (data.empty() || LeadingSilentFrames(data) > 0)
            return testing::AssertionFailure() << LeadingSilentFrames(data)
                                               << " frames of silence the source never delivered begin it";
        const std::size_t first = *FirstFedFrame(data);
        const std::optional<std::size_t> earliest = FirstFedFrame(before);
        const std::optional<std::size_t> latest = FirstFedFrame(after);
        if (!earliest || !latest)
            return testing::AssertionFailure() << "a plain client heard nothing";
        if (first < *earliest || first > *latest)
            return testing::AssertionFailure() << "begins with frame " << first << ", not between frame "
                                               << *earliest << " (heard before the start) and frame " << *latest
                                               << " (heard after it)";
        return testing::AssertionSuccess();
    }
};

// A recording of the seconds, with the capture's start held back by so many
// milliseconds after its device was opened, as a thread that lost its
// processor there would.
struct LineCase
{
    int seconds;
    int startDelay;
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.seconds << " s, started " << c.startDelay << " ms late";
}

class PulseRecordLengthTest : public PulseRecordTest, public testing::WithParamInterface<LineCase>
{
};

TEST_P(PulseRecordLengthTest, TheFileHoldsExactlyWhatTheSourceDeliveredFromTheStartWhileTheMachineIsBusy)
{
    const int seconds = GetParam().seconds;
    AudioDeviceStream::DelayStartsForTesting(std::chrono::milliseconds(GetParam().startDelay));
    const Line line(seconds);
    ASSERT_TRUE(Line::Flowing());
    const BusyMachine busy;

    const Bytes data = RecordFromTheLine(seconds);
    EXPECT_EQ(data.size(), static_cast<std::size_t>(seconds) * kPulseRate * kCountingFrameBytes);
    EXPECT_TRUE(Unbroken(data, kPulseRate));
}

INSTANTIATE_TEST_SUITE_P(Seconds, PulseRecordLengthTest,
                         testing::Values(LineCase{2, 0}, LineCase{3, 0}, LineCase{5, 0}, LineCase{10, 0},
                                         LineCase{2, 5}, LineCase{2, 30}, LineCase{3, 300}),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             return std::to_string(info.param.seconds) + "s" +
                                    (info.param.startDelay > 0
                                         ? "StartedLateBy" + std::to_string(info.param.startDelay) + "ms"
                                         : "");
                         });

TEST_F(PulseRecordTest, AServerKilledWhileRecordingLeavesACompleteFileAndTheNextServerRecords)
{
    {
        const Line line(5);
        ASSERT_TRUE(Line::Flowing());
        auto file = OpenRecordFile(m_path);
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(file->StartRecord(5));
        ASSERT_TRUE(WaitFor([&] { return file->GetElapsed().sec >= 1; }));

        g_server->Kill();
        ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
        EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::DeviceLost);
        file.reset();

        const Bytes data = RecordedWavData(m_path, kPulseRate, 2);
        EXPECT_GE(data.size(), static_cast<std::size_t>(kPulseRate) * kCountingFrameBytes);
        EXPECT_LT(data.size(), static_cast<std::size_t>(5 * kPulseRate) * kCountingFrameBytes);
        EXPECT_TRUE(Unbroken(data, kPulseRate));
    }

    ASSERT_TRUE(g_server->Start());
    const Line line(2);
    ASSERT_TRUE(Line::Flowing());
    const Bytes data = RecordFromTheLine(2);
    EXPECT_EQ(data.size(), static_cast<std::size_t>(2 * kPulseRate) * kCountingFrameBytes);
    EXPECT_TRUE(Unbroken(data, kPulseRate));
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    PulseServer server;
    g_server = &server;
    const wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return EXIT_FAILURE;
    return RUN_ALL_TESTS();
}
