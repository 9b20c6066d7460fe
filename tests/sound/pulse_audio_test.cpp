// Playback and recording against a real PulseAudio server that the test
// starts itself, with the machine kept busy: every sample played is heard,
// in order and without a gap; a recording holds exactly what the source
// delivered; an idle program holds no playback stream; and when the server
// is killed mid-way the program carries on and works again once a server is
// back. The sinks run in the sounds' own format, so the comparisons are exact.

#include "audio_threads.h"
#include "mm_board_sound_file.h"
#include "played_stream.h"
#include "pulse_test_support.h"
#include "signals.h"
#include "sound_backend.h"
#include "temp_files.h"
#include "wav_bytes.h"
#include "wav_header.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/sound.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace koevra_test;

namespace
{

PulseServer* g_server = nullptr;

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Counts the lines a command prints.
int LinesOf(const std::vector<std::string>& command)
{
    const std::string path = TempPath("lines.txt");
    {
        ChildProcess child(command, path);
        child.Wait();
    }
    const Bytes text = ReadBytes(path);
    std::remove(path.c_str());
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

int PlaybackStreams()
{
    return LinesOf({"pactl", "list", "short", "sink-inputs"});
}

// What a sink plays, recorded from its monitor.
class Heard
{
public:
    explicit Heard(const std::string& sink = "speaker", int channels = 1)
        : m_path(TempPath(sink + "_heard.raw")),
          m_parec({"parec", "-d", sink + ".monitor", "--format=s16le", "--rate=" + std::to_string(kPulseRate),
                   "--channels=" + std::to_string(channels), "--raw", "--latency-msec=20"},
                  m_path)
    {
    }
    ~Heard() { std::remove(m_path.c_str()); }

    // Waits until the silence before the sound is being recorded.
    bool Listening() const
    {
        return WaitFor([this] { return HeardBytes() >= kPulseRate / 10 * 2; });
    }

    // Waits until something other than silence is heard.
    bool HearsSound() const
    {
        return WaitFor([this] {
            const Bytes heard = ReadBytes(m_path);
            return std::any_of(heard.begin(), heard.end(), [](std::uint8_t b) { return b != 0; });
        });
    }

    // Everything heard until now, once what was played has passed the sink
    // and the listener: a second more heard, whose end it may keep back.
    Bytes Stop()
    {
        const std::size_t heard = HeardBytes();
        WaitFor([&] { return HeardBytes() >= heard + 2 * kPulseRate; });
        m_parec.Kill(SIGTERM);
        return ReadBytes(m_path);
    }

private:
    std::size_t HeardBytes() const
    {
        struct stat info{};
        return ::stat(m_path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    }

    std::string m_path;
    ChildProcess m_parec;
};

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

    static void Load(wxSound& sound, const std::vector<std::int16_t>& samples)
    {
        const Bytes image = MonoWavImage(kPulseRate, samples);
        ASSERT_TRUE(sound.Create(image.size(), image.data()));
    }

    // Plays the sound to its end and checks that the sink played exactly it.
    static void PlayAndHearExactly(const std::vector<std::int16_t>& samples)
    {
        wxSound sound;
        Load(sound, samples);
        Heard heard;
        ASSERT_TRUE(heard.Listening());
        ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));
        ASSERT_TRUE(WaitFor([] { return !wxSound::IsPlaying(); }));

        PlayedStream out(SamplesOf(heard.Stop()));
        out.SkipSilence();
        EXPECT_EQ(out.MatchPrefix(samples), samples.size());
        EXPECT_TRUE(out.OnlySilenceLeft()) << "a gap, or something after the sound";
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
    Load(sound, samples);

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
    Load(sound, RampSamples(4 * kPulseRate, true));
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
// frames that are all different: the left channel counts the frame, the
// right holds the count's upper bits and is never zero. The feeder keeps a
// second in the server, so the busy machine cannot make it run dry.
constexpr std::size_t kFrameBytes = 4;

Bytes CountingFrames(std::size_t frames)
{
    WavBytes bytes;
    for (std::size_t i = 0; i < frames; ++i)
        bytes.u16(static_cast<std::uint16_t>(i & 0xFFFF)).u16(static_cast<std::uint16_t>(0x4000 | i >> 16));
    return bytes.bytes();
}

// The frame number a recorded frame carries.
std::size_t FrameNumber(const Bytes& data, std::size_t frame)
{
    const std::size_t at = frame * kFrameBytes;
    return static_cast<std::size_t>(Le16(data, at)) | static_cast<std::size_t>(Le16(data, at + 2) & 0x3FFF) << 16;
}

// The recorded data count up by one from frame to frame once the fed sound
// has begun (the silence before it reached the source may lead): nothing was
// lost, repeated or made up. At least half a second of it must be there.
testing::AssertionResult Unbroken(const Bytes& data)
{
    const std::size_t frames = data.size() / kFrameBytes;
    std::size_t first = 0;
    while (first < frames && Le32(data, first * kFrameBytes) == 0)
        ++first;
    if (frames - first < kPulseRate / 2)
        return testing::AssertionFailure() << "only " << frames - first << " frames of the fed sound";
    for (std::size_t i = first + 1; i < frames; ++i)
        if (FrameNumber(data, i) != FrameNumber(data, i - 1) + 1)
            return testing::AssertionFailure() << "frame " << i << " of " << frames << " carries "
                                               << FrameNumber(data, i) << " after " << FrameNumber(data, i - 1);
    return testing::AssertionSuccess();
}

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
    static bool Flowing() { return Heard("line", 2).HearsSound(); }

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
        std::remove(m_path.c_str());
        PulseTest::TearDown();
    }

    // The data of the recorded file, after checking its header describes
    // exactly them.
    Bytes RecordedData() const
    {
        const Bytes file = ReadBytes(m_path);
        EXPECT_GE(file.size(), kWavHeaderSize);
        if (file.size() < kWavHeaderSize)
            return {};
        const auto size = static_cast<std::uint32_t>(file.size() - kWavHeaderSize);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + kWavHeaderSize), PcmWavHeader(kPulseRate, 16, 2, size));
        return Bytes(file.begin() + kWavHeaderSize, file.end());
    }

    std::string m_path;
};

class PulseRecordLengthTest : public PulseRecordTest, public testing::WithParamInterface<int>
{
};

TEST_P(PulseRecordLengthTest, TheFileHoldsExactlyWhatTheSourceDeliveredWhileTheMachineIsBusy)
{
    const int seconds = GetParam();
    const Line line(seconds);
    ASSERT_TRUE(Line::Flowing());
    const BusyMachine busy;
    auto file = OpenRecordFile(m_path);
    ASSERT_NE(file, nullptr);

    ASSERT_TRUE(file->StartRecord(seconds));
    ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Complete);
    file.reset();

    const Bytes data = RecordedData();
    EXPECT_EQ(data.size(), static_cast<std::size_t>(seconds) * kPulseRate * kFrameBytes);
    EXPECT_TRUE(Unbroken(data));
}

INSTANTIATE_TEST_SUITE_P(Seconds, PulseRecordLengthTest, testing::Values(2, 3, 5, 10));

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

        const Bytes data = RecordedData();
        EXPECT_GE(data.size(), static_cast<std::size_t>(kPulseRate) * kFrameBytes);
        EXPECT_LT(data.size(), static_cast<std::size_t>(5 * kPulseRate) * kFrameBytes);
        EXPECT_TRUE(Unbroken(data));
    }

    ASSERT_TRUE(g_server->Start());
    const Line line(2);
    ASSERT_TRUE(Line::Flowing());
    auto file = OpenRecordFile(m_path);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->StartRecord(2));
    ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Complete);
    file.reset();
    const Bytes data = RecordedData();
    EXPECT_EQ(data.size(), static_cast<std::size_t>(2 * kPulseRate) * kFrameBytes);
    EXPECT_TRUE(Unbroken(data));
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
