// Recording through the capture layer and the recording object. SDL's disk
// driver stands for the microphone: it delivers the bytes of a known input
// file, either as fast as they are asked for or at the real rate.

#include "disk_audio.h"
#include "mm_board_sound_file.h"
#include "recording/audio_stream_open.h"
#include "recorded_wav.h"
#include "recording/wav_file_stream.h"
#include "temp_files.h"

#include <wx/init.h>
#include <wx/wfstream.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

using namespace koevra_test;

namespace
{

// 44100 frames of two channels and two bytes each give 176400 bytes a second; the mono test halves
// this.
constexpr std::size_t kBytesPerSecond = 44100 * 2 * 2;

// Four seconds of bytes without a short period, so that a lost or repeated
// stretch of the input cannot line up again by chance.
const Bytes& CaptureInput()
{
    // Built on the first call and shared afterwards, so the file main() writes for the driver and
    // the bytes the tests compare against are the same.
    static const Bytes input = [] {
        // 705600 bytes, a second more than the longest recording asked for here, so no test needs
        // sound past the input's end.
        Bytes bytes(4 * kBytesPerSecond);
        std::uint32_t state = 12345;
        for (auto& b : bytes) {
            state = state * 1103515245u + 12345u;
            // The low bits of such a generator repeat soonest: its lowest byte has a period of
            // 256. Bits 16 to 23 together repeat after 2^24 steps, far beyond the input's length.
            b = static_cast<std::uint8_t>(state >> 16);
        }
        return bytes;
    }();
    return input;
}

// The input's bytes from its start, none lost, repeated or made up.
testing::AssertionResult TheInputFromItsStart(const Bytes& data)
{
    const Bytes& input = CaptureInput();
    // This must come before std::mismatch, whose three-iterator form does not check where the
    // second range ends. Empty data passes, as a recording of zero seconds needs.
    if (data.size() > input.size())
        return testing::AssertionFailure() << data.size() << " bytes, more than the input's " << input.size();
    const auto differ = std::mismatch(data.begin(), data.end(), input.begin());
    if (differ.first != data.end())
        return testing::AssertionFailure() << "byte " << differ.first - data.begin() << " of " << data.size()
                                           << " differs from the input's";
    return testing::AssertionSuccess();
}

// The data of a recorded file, after checking it is complete and consistent:
// the header of the format, sizes matching the file, the input's bytes from
// its start.
Bytes Recorded(const std::string& path, std::uint16_t channels)
{
    // The input check is an EXPECT, so the data is still returned when it fails and the caller's
    // size check is reported too.
    Bytes data = RecordedWavData(path, 44100, channels);
    EXPECT_TRUE(TheInputFromItsStart(data));
    return data;
}

class RecordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Counts the fixtures set up in this process, so tests run one after another do not share
        // a file name.
        static int count = 0;
        m_path = TempPath("recorded_" + std::to_string(++count) + ".wav");
    }
    // The result is ignored because some tests never create the file.
    void TearDown() override { std::remove(m_path.c_str()); }

    // The pace takes effect when the capture device opens.
    static void SetPace(Pace pace) { UseDiskAudio(pace); }

    std::unique_ptr<MMBoardFile> Open(Pace pace)
    {
        SetPace(pace);
        return OpenRecordFile(m_path);
    }

    // Looks at the seconds field alone, which is enough for recordings of three seconds.
    static bool RecordedASecond(const MMBoardFile& file) { return file.GetElapsed().sec >= 1; }

    std::string m_path;
};

class RecordLengthTest : public RecordTest, public testing::WithParamInterface<int>
{
};

TEST_P(RecordLengthTest, RecordsExactlyTheSecondsAskedForAndTurnsIdle)
{
    const int seconds = GetParam();
    auto file = Open(Pace::Instant);
    ASSERT_NE(file, nullptr);

    ASSERT_TRUE(file->StartRecord(seconds));
    // The recording goes on after StartRecord returns, so its end has to be waited for before the
    // file is examined.
    ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
    EXPECT_EQ(file->GetElapsed(), (MediaTime{0, 0, 0}));

    // Zero seconds must still start, and leaves a valid file without data; two seconds give 352800
    // bytes.
    EXPECT_EQ(Recorded(m_path, 2).size(), seconds * kBytesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Seconds, RecordLengthTest, testing::Values(0, 2, 3));

TEST_F(RecordTest, StatesFollowTheRecordingThroughPauseAndResume)
{
    // At the real rate the three seconds last long enough for the test to catch the recording
    // midway.
    auto file = Open(Pace::RealTime);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->IsMediaStopped());
    EXPECT_FALSE(file->IsMediaPaused());

    ASSERT_TRUE(file->StartRecord(3));
    EXPECT_FALSE(file->IsMediaStopped());
    // A start during a recording is refused, as is a resume when nothing is paused; neither may
    // disturb the recording under way, whose exact size is checked at the end.
    EXPECT_FALSE(file->StartRecord(3));
    EXPECT_FALSE(file->ResumeMedia());

    ASSERT_TRUE(WaitFor([&] { return RecordedASecond(*file); }));
    ASSERT_TRUE(file->PauseMedia());
    EXPECT_TRUE(file->IsMediaPaused());
    EXPECT_FALSE(file->IsMediaStopped());
    const MediaTime elapsed = file->GetElapsed();
    EXPECT_GE(elapsed.sec, 1);
    // The wait ends shortly after the first second; the upper bound leaves room for slow polling.
    EXPECT_LE(elapsed.sec, 2);
    EXPECT_EQ(elapsed.min, 0);
    EXPECT_EQ(elapsed.hour, 0);
    EXPECT_FALSE(file->PauseMedia());

    ASSERT_TRUE(file->ResumeMedia());
    EXPECT_FALSE(file->IsMediaPaused());
    ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
    EXPECT_FALSE(file->IsMediaPaused());
    EXPECT_EQ(file->GetElapsed(), (MediaTime{0, 0, 0}));

    // The pause neither loses nor repeats any of the input.
    EXPECT_EQ(Recorded(m_path, 2).size(), 3 * kBytesPerSecond);
}

// A recording of three seconds ended after its first, in one way or another.
struct EarlyEnd
{
    const char* name;
    // Takes the pointer by reference so that an ending can destroy the object itself.
    void (*end)(std::unique_ptr<MMBoardFile>& file);
};

void PrintTo(const EarlyEnd& c, std::ostream* out)
{
    *out << c.name;
}

void Destroy(std::unique_ptr<MMBoardFile>& file)
{
    // The test reads the file straight after this, so the destructor must have finished the file
    // by the time it returns.
    file.reset();
}

void Stop(std::unique_ptr<MMBoardFile>& file)
{
    EXPECT_TRUE(file->StopMedia());
    // Checked without waiting: the recording has to be idle when StopMedia returns.
    EXPECT_TRUE(file->IsMediaStopped());
    EXPECT_EQ(file->GetElapsed(), (MediaTime{0, 0, 0}));
}

class RecordEarlyEndTest : public RecordTest, public testing::WithParamInterface<EarlyEnd>
{
};

TEST_P(RecordEarlyEndTest, LeavesAConsistentFile)
{
    auto file = Open(Pace::RealTime);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->StartRecord(3));
    ASSERT_TRUE(WaitFor([&] { return RecordedASecond(*file); }));

    // The pointer may be null from here on, so what follows looks at the file alone.
    GetParam().end(file);

    const Bytes data = Recorded(m_path, 2);
    // A full second was waited for, so at least 176400 bytes are due; 529200 would mean that the
    // early end had no effect.
    EXPECT_GE(data.size(), kBytesPerSecond);
    EXPECT_LT(data.size(), 3 * kBytesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Endings, RecordEarlyEndTest,
                         testing::Values(EarlyEnd{"Destroyed", Destroy}, EarlyEnd{"Stopped", Stop}),
                         [](const testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

TEST_F(RecordTest, DescribesAWaveFileInTheRecordingFormat)
{
    auto file = Open(Pace::Instant);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->DescribeType(), "WAVE file");
    EXPECT_EQ(file->DescribeFormat(),
              "Data encoding: PCM signed little endian\nSampling rate: 44100\nBits per sample: 16\n"
              "Number of channels: 2\n");
}

TEST_F(RecordTest, OperationsARecordingDoesNotOffer)
{
    auto file = Open(Pace::Instant);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->UsesWindow());
    file->AttachWindow(nullptr);
    EXPECT_FALSE(file->StartPlay());
    EXPECT_EQ(file->GetDuration(), (MediaTime{0, 0, 0}));
    EXPECT_FALSE(file->PauseMedia());
    EXPECT_FALSE(file->ResumeMedia());
    // Stopping an idle recording succeeds, unlike pausing or resuming it.
    EXPECT_TRUE(file->StopMedia());
    EXPECT_FALSE(file->StartRecord(-1));
    EXPECT_TRUE(file->IsMediaStopped());
}

TEST_F(RecordTest, SeekingDoesNotMoveACapture)
{
    auto file = Open(Pace::Instant);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->StartRecord(2));
    file->SeekTo(MediaTime{0, 0, 0});
    // No valid time has 255 minutes or seconds; such a position must be ignored just like the
    // start.
    file->SeekTo(MediaTime{255, 255, 255});
    ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));

    EXPECT_EQ(Recorded(m_path, 2).size(), 2 * kBytesPerSecond);
}

// The disk fills up while recording (writes limited to 64 KiB): the recording
// ends at once, says so, and leaves a complete WAV file of exactly the bytes
// that reached it. The limit is set in a child process of its own.
TEST_F(RecordTest, AFileThatTakesNoMoreEndsTheRecordingWithACompleteFile)
{
    // The limit counts the whole file, header included, so less than 65536 bytes of sound fit.
    constexpr rlim_t kLimit = 64 * 1024;
    const auto recordUnderTheLimit = [this] {
        const rlimit limit{kLimit, kLimit};
        // The exit codes 1 to 4 tell which step failed. A child killed by SIGXFSZ, the signal for
        // writing past the limit, fails the test too, as it does not exit with a code.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            std::_Exit(1);
        auto file = Open(Pace::Instant);
        if (!file || !file->StartRecord(2))
            std::_Exit(2);
        if (!WaitFor([&] { return file->IsMediaStopped(); }))
            std::_Exit(3);
        // _Exit runs no destructors, so the file has to be complete as soon as the recording is
        // idle, not just once the object is gone.
        std::_Exit(file->GetRecordOutcome() == RecordOutcome::WriteFailed ? 0 : 4);
    };
    EXPECT_EXIT(recordUnderTheLimit(), testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadBytes(m_path).size(), kLimit);
    // Called for its checks alone: the header's sizes must agree with the shortened file.
    Recorded(m_path, 2);
}

TEST_F(RecordTest, AFileWithNoRoomAtAllStartsNoRecording)
{
    SetPace(Pace::Instant);
    // Opening /dev/full succeeds but writes to it fail with "no space left", so the failure shows
    // up in StartRecord and not in OpenRecordFile.
    auto file = OpenRecordFile("/dev/full");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->StartRecord(2));
    EXPECT_TRUE(file->IsMediaStopped());
    // A recording that never began has no outcome, so this is not WriteFailed.
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::None);
}

TEST_F(RecordTest, OutcomesTellACompleteRecordingFromOneStoppedEarly)
{
    auto file = Open(Pace::RealTime);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::None);
    ASSERT_TRUE(file->StartRecord(2));
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Recording);
    ASSERT_TRUE(file->StopMedia());
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Stopped);

    SetPace(Pace::Instant);
    // The right side is evaluated first: the new object opens the path while the old one, already
    // stopped, still exists.
    file = OpenRecordFile(m_path);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->StartRecord(2));
    ASSERT_TRUE(WaitFor([&] { return file->IsMediaStopped(); }));
    EXPECT_EQ(file->GetRecordOutcome(), RecordOutcome::Complete);
}

TEST_F(RecordTest, AFileThatCannotBeCreatedGivesNoRecordingObject)
{
    SetPace(Pace::Instant);
    // A missing directory fails at creation and gives a null pointer, whereas a full device still
    // gives an object.
    EXPECT_EQ(OpenRecordFile(TempPath("missing_dir/recorded.wav")), nullptr);
}

TEST_F(RecordTest, TheDeviceIsUsable)
{
    SetPace(Pace::Instant);
    EXPECT_EQ(ProbeAudioDevice(), kDeviceOk);
    EXPECT_NE(OpenAudioStream(), nullptr);
}

bool HasDefaultAction(int signal)
{
    struct sigaction action;
    // With a null new action, sigaction only reads the current one. The result is tested first
    // because action is left unset on failure.
    return ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

TEST(SdlAudioTest, LeavesInterruptAndTerminateToTheProgram)
{
    // SDL can install its own handlers for these two signals when it starts, so the device must be
    // open before they are examined.
    const AudioDeviceStream device;
    ASSERT_EQ(device.GetError(), kDeviceOk);
    EXPECT_TRUE(HasDefaultAction(SIGINT));
    EXPECT_TRUE(HasDefaultAction(SIGTERM));
}

// The file stream on its own, in a format other than the program's.
class WavFileStreamTest : public RecordTest
{
protected:
    void SetUp() override
    {
        // Comes first because it sets m_path, which the output stream needs.
        RecordTest::SetUp();
        SetPace(Pace::Instant);
        m_out = std::make_unique<wxFileOutputStream>(m_path);
        ASSERT_TRUE(m_out->IsOk());
        ASSERT_EQ(m_device.GetError(), kDeviceOk);
        m_stream = std::make_unique<WavFileStream>(*m_out, m_device);
    }
    void TearDown() override
    {
        // The stream was built on m_out and m_device, so it goes first; the base class then
        // removes the closed file.
        m_stream.reset();
        m_out.reset();
        RecordTest::TearDown();
    }

    AudioDeviceStream m_device;
    std::unique_ptr<wxFileOutputStream> m_out;
    std::unique_ptr<WavFileStream> m_stream;
};

TEST_F(WavFileStreamTest, RefusesFormatsAPlainWavFileCannotHold)
{
    SoundFormat ulaw;
    ulaw.encoding = SoundEncoding::Ulaw;
    SoundFormat bigEndian;
    bigEndian.littleEndian = false;
    SoundFormat noChannels;
    noChannels.channels = 0;
    // Each format differs from the default in one field, so that field is what gets it refused.
    // The stream must keep its default format afterwards.
    for (const SoundFormat& format : {ulaw, bigEndian, noChannels}) {
        EXPECT_FALSE(m_stream->SetFormat(format));
        EXPECT_EQ(m_stream->GetFormat(), SoundFormat{});
    }
}

TEST_F(WavFileStreamTest, RecordsMonoWhenAskedTo)
{
    SoundFormat mono;
    mono.channels = 1;
    ASSERT_TRUE(m_stream->SetFormat(mono));
    ASSERT_TRUE(m_stream->Record(1));
    // Once Record has been called, the format may no longer change, not even to the default.
    EXPECT_FALSE(m_stream->SetFormat(SoundFormat{}));
    ASSERT_TRUE(WaitFor([&] { return m_stream->GetState() == StreamState::Idle; }));
    // The position counts bytes: 44100 frames of one two-byte sample are 88200.
    EXPECT_EQ(m_stream->GetPosition(), kBytesPerSecond / 2);

    EXPECT_EQ(Recorded(m_path, 1).size(), kBytesPerSecond / 2);
}

TEST_F(WavFileStreamTest, RefusesLengthsAWavFileCannotHold)
{
    EXPECT_FALSE(m_stream->Record(-1));
    // At the default 176400 bytes a second this is 5292000000 bytes, while a WAV header's 32-bit
    // sizes end at 4294967295.
    EXPECT_FALSE(m_stream->Record(30000)); // beyond 4 GiB of data
    EXPECT_EQ(m_stream->GetState(), StreamState::Idle);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string input = TempPath("capture_in.raw");
    // The input file and the driver settings must be in place before a test opens a device.
    WriteBytes(input, CaptureInput());
    UseDiskAudio(Pace::Instant);
    CaptureFrom(input);
    testing::InitGoogleTest(&argc, argv);
    // Stays a failure if the toolkit does not start, so a run without tests cannot pass.
    int result = EXIT_FAILURE;
    {
        // The block shuts the toolkit down before the input file is removed.
        const wxInitializer toolkit(argc, argv);
        if (toolkit.IsOk())
            result = RUN_ALL_TESTS();
    }
    std::remove(input.c_str());
    return result;
}
