// An hour-long file through the real window, with real key presses: End
// shows the last part and Ctrl+G the part at a typed time, in a WAV, a FLAC
// and an MP3 file; a time the window cannot go to changes nothing; the keys
// wait while a voiceprint run holds the window; and the presses of a held
// PageDown make one move, to where the last of them asked.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sndfile.h>
#include <unistd.h>

#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "sound_files.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

constexpr int kRate = 8000;
constexpr long long kHour = 3600LL * kRate;
// At this rate a part is a minute and parts start 59 s apart.
constexpr long long kPart = 60LL * kRate;
constexpr long long kStep = 59LL * kRate;

struct HourFile
{
    const char* name;
    int format; // libsndfile's
    // What each read of a part logs of its decoding first, if anything.
    const char* decoded;
};

void PrintTo(const HourFile& f, std::ostream* out)
{
    *out << f.name;
}

constexpr HourFile kWav{"hour.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr};
constexpr HourFile kFlac{"hour.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, nullptr};
constexpr HourFile kMp3{"hour.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                        "MP3 sound is decoded to 16-bit samples."};

bool IsMp3(const HourFile& f)
{
    return (f.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
}

// An hour of seven-second voices, each at a loudness of its own, so that no
// stretch of the hour repeats another.
std::vector<std::int32_t> HourOfVoices()
{
    const Samples voice = VoicedSamples(7 * kRate, kRate);
    std::vector<std::int32_t> hour(static_cast<std::size_t>(kHour));
    for (std::size_t i = 0; i < hour.size(); ++i) {
        const std::uint32_t repeat = static_cast<std::uint32_t>(i / voice.size());
        const double loudness = 0.3 + 0.7 * ((repeat * 2654435761u) >> 24) / 255.0;
        hour[i] = static_cast<std::int32_t>(voice[i % voice.size()] * loudness) * 65536;
    }
    return hour;
}

// The hour in the file's format, written once for all of this program's
// tests (each its own process) into the temporary folder, and left there
// for the next run: under a name of its own first, so that no test reads a
// file another one is still writing.
std::string HourPath(const HourFile& f)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("koevra-long-" + std::string(f.name));
    if (std::filesystem::exists(path))
        return path.string();
    const std::string writing = path.string() + "." + std::to_string(::getpid());
    if (!WriteSoundFile(writing, f.format, kRate, 1, HourOfVoices()) ||
        std::rename(writing.c_str(), path.c_str()) != 0) {
        std::remove(writing.c_str());
        return {};
    }
    return path.string();
}

// "m:ss", the minutes counted on past 59.
wxString Clock(long long frame)
{
    const long long seconds = frame / kRate;
    return wxString::Format("%lld:%02lld", seconds / 60, seconds % 60);
}

long long PartsOf(long long frames)
{
    return frames <= kPart ? 1 : (frames - kPart + kStep - 1) / kStep + 1;
}

// What the status bar says of `count` frames from `first` of a file of
// `frames` frames, worked out from the times.
wxString PlaceOf(const std::string& name, long long first, long long count, long long frames)
{
    return wxString::Format(wxString::FromUTF8("%s \u00b7 part %lld of %lld \u00b7 %s\u2013%s of %s"), name,
                            first / kStep + 1, PartsOf(frames), Clock(first), Clock(first + count), Clock(frames));
}

// Answers the dialog of Ctrl+G as the user does: types the text and
// presses the button. Records the dialog's title.
class AnswerTime : public wxExpectModalBase<wxTextEntryDialog, AnswerTime>
{
public:
    AnswerTime(const wxString& text, int button, wxString* title = nullptr)
        : m_text(text), m_button(button), m_title(title)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        if (m_title)
            *m_title = dialog->GetTitle();
        dialog->SetValue(m_text);
        return m_button;
    }

private:
    wxString m_text;
    int m_button;
    wxString* m_title;
};

class LongFileTest : public CommandTest
{
protected:
    // Reads the hour in the file's format into the window.
    std::string ReadHour(const HourFile& f)
    {
        const std::string path = HourPath(f);
        EXPECT_FALSE(path.empty()) << "no " << f.name << " written";
        if (!path.empty())
            Read(path);
        return path;
    }

    // The lines logged from pressing the key with the dialog of Ctrl+G
    // answered, once the move it asked for, if any, is shown.
    std::vector<wxString> LinesOfGoTo(const wxString& typed, int button = wxID_OK)
    {
        ClearLog();
        wxTEST_DIALOG(PressKey('G', wxMOD_CONTROL), AnswerTime(typed, button));
        EXPECT_TRUE(PumpUntil([&] { return !frame->m_partMove.pending; }));
        return LogTexts();
    }

    // The lines a key logged, once the move it asked for is shown.
    std::vector<wxString> LinesOfMove(int key)
    {
        ClearLog();
        PressKey(key);
        EXPECT_TRUE(PumpUntil([&] { return !LogTexts().empty() && !frame->m_partMove.pending; }));
        return LogTexts();
    }

    // The window shows the part of the file from `first`, as a fresh read
    // of the file from there gives it (for an MP3, whose decoder may land
    // its synthesis a step apart after a jump, but for steps of one at no
    // more than one sample in 2000), set up for every command, and the
    // status bar says where it lies.
    ::testing::AssertionResult ShowsPartFrom(const std::string& path, long long first, bool mp3) const
    {
        CWavPara fresh;
        if (fresh.ReadWave(path.c_str(), first) != WAVE_OK)
            return ::testing::AssertionFailure() << "no fresh read from " << first;
        const CWavPara& wave = *frame->m_wavePara;
        if (wave.m_firstFrame != first || wave.m_numSamples != fresh.m_numSamples ||
            wave.m_framesInFile != fresh.m_framesInFile)
            return ::testing::AssertionFailure() << "frames from " << wave.m_firstFrame << ", " << wave.m_numSamples
                                                 << " of " << wave.m_framesInFile << " of them";
        int steps = 0;
        for (int i = 0; i < fresh.m_numSamples; ++i) {
            const int d = std::abs(wave.m_samples[i] - fresh.m_samples[i]);
            if (d > (mp3 ? 1 : 0))
                return ::testing::AssertionFailure() << "sample " << i << " differs by " << d;
            steps += d;
        }
        if (steps > fresh.m_numSamples / 2000)
            return ::testing::AssertionFailure() << steps << " samples differ";
        if (!frame->Feeds().SoundReady() || frame->m_workPara->m_span[0] != wave.m_samples[0] ||
            frame->m_canvasPanelUp->m_waveData != frame->m_workPara->m_span.get())
            return ::testing::AssertionFailure() << "the part is not shown";
        const wxString place = PlaceOf(std::filesystem::path(path).filename().string(), first,
                                       fresh.m_numSamples, fresh.m_framesInFile);
        if (Status() != place)
            return ::testing::AssertionFailure() << "the status bar says \"" << Status().utf8_str() << "\", not \""
                                                 << place.utf8_str() << '"';
        return ::testing::AssertionSuccess();
    }

    wxString Status() const { return frame->GetStatusBar()->GetStatusText(1); }

    long long FramesInFile() const { return frame->m_wavePara->m_framesInFile; }
    long long LastPartStart() const { return (PartsOf(FramesInFile()) - 1) * kStep; }
};

// The line a move to the part from `first` logs.
wxString PartLine(long long first, long long count, long long frames)
{
    return wxString::Format("part %lld of %lld: %.1f s from %.1f s.", first / kStep + 1, PartsOf(frames),
                            static_cast<double>(count) / kRate, static_cast<double>(first) / kRate);
}

// The lines a move to a part of the file logs: its decoding, as every read
// of the file says, and which part it is.
std::vector<wxString> MoveLines(const HourFile& f, const wxString& partLine)
{
    if (!f.decoded)
        return {partLine};
    return {f.decoded, partLine};
}

class HourTest : public LongFileTest, public ::testing::WithParamInterface<HourFile>
{
};

TEST_P(HourTest, EndShowsTheLastPart)
{
    const std::string path = ReadHour(GetParam());
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(ShowsPartFrom(path, 0, false));
    const long long last = LastPartStart();

    EXPECT_EQ(LinesOfMove(WXK_END), MoveLines(GetParam(), PartLine(last, FramesInFile() - last, FramesInFile())));
    EXPECT_TRUE(ShowsPartFrom(path, last, IsMp3(GetParam())));
    EXPECT_EQ(LinesOfMove(WXK_END), std::vector<wxString>{"last part already shown."});
    EXPECT_TRUE(ShowsPartFrom(path, last, IsMp3(GetParam())));
}

// Each way of typing 42:10 goes to the part that starts a second before it,
// as the part after one ending there would; a time in the last part goes to
// the last part.
TEST_P(HourTest, CtrlGShowsThePartAtATypedTime)
{
    const std::string path = ReadHour(GetParam());
    ASSERT_FALSE(path.empty());
    const long long atTime = (2530 - 1) * kRate;
    // The last tenth of a second of the hour.
    const wxString lastTenth = wxString::Format("%.1f", static_cast<double>(FramesInFile() - kRate / 10) / kRate);
    struct Case
    {
        wxString typed;
        long long first;
    };
    for (const Case& c : {Case{"42:10", atTime}, Case{"2530", atTime}, Case{"0:42:10", atTime},
                          Case{lastTenth, LastPartStart()}, Case{" 2530 ", atTime}}) {
        SCOPED_TRACE(c.typed.utf8_string());
        // From the first part each time, so each time is a move.
        Read(path);
        wxString title;
        ClearLog();
        wxTEST_DIALOG(PressKey('G', wxMOD_CONTROL), AnswerTime(c.typed, wxID_OK, &title));
        ASSERT_TRUE(PumpUntil([&] { return !LogTexts().empty() && !frame->m_partMove.pending; }));
        const long long count = std::min(kPart, FramesInFile() - c.first);
        EXPECT_EQ(LogTexts(), MoveLines(GetParam(), PartLine(c.first, count, FramesInFile())));
        EXPECT_TRUE(ShowsPartFrom(path, c.first, IsMp3(GetParam())));
        EXPECT_EQ(title, "Go to a time");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, HourTest, ::testing::Values(kWav, kFlac, kMp3),
                         [](const ::testing::TestParamInfo<HourFile>& info) {
                             return std::filesystem::path(info.param.name).extension().string().substr(1);
                         });

// A time that is none, or lies past the end, is named in the log, and the
// part shown stays; Cancel does nothing at all.
TEST_F(LongFileTest, ATimeTheWindowCannotGoToChangesNothing)
{
    const std::string path = ReadHour(kWav);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(LinesOfMove(WXK_PAGEDOWN), std::vector<wxString>{PartLine(kStep, kPart, kHour)});
    const wxString shown = Status();
    struct Case
    {
        wxString typed;
        int button;
        std::vector<wxString> lines;
    };
    const wxString notATime = " is not a time; type seconds, m:ss or h:mm:ss.";
    const Case cases[] = {
        {"abc", wxID_OK, {"\"abc\"" + notATime}},
        {"1:75", wxID_OK, {"\"1:75\"" + notATime}},
        {"-5", wxID_OK, {"\"-5\"" + notATime}},
        {"", wxID_OK, {"\"\"" + notATime}},
        {"2:00:00", wxID_OK, {"2:00:00 is past the end of the sound (60:00)."}},
        {"60:00", wxID_OK, {"60:00 is past the end of the sound (60:00)."}},
        // More frames than a count of them holds.
        {"999999999999999:00:00", wxID_OK, {"999999999999999:00:00 is past the end of the sound (60:00)."}},
        {"42:10", wxID_CANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.utf8_string());
        EXPECT_EQ(LinesOfGoTo(c.typed, c.button), c.lines);
        EXPECT_TRUE(ShowsPartFrom(path, kStep, false));
        EXPECT_EQ(Status(), shown);
    }
}

// While the voiceprint run's finished dialog holds the window, End, Ctrl+G
// and PageDown do nothing; after the run they act again.
TEST_F(LongFileTest, TheKeysDoNothingWhileAVoiceprintRunHoldsTheWindow)
{
    const std::string path = ReadHour(kWav);
    ASSERT_FALSE(path.empty());
    ClearLog();
    const RefuseDialogs dialogs;
    ProgressRecorder progress;
    bool pressed = false;
    progress.beforeHandler = [&](int value) {
        if (value != 100)
            return;
        // Runs inside the finished dialog's wait.
        wxTheApp->CallAfter([&] {
            PressKey(WXK_END);
            PressKey('G', wxMOD_CONTROL);
            PressKey(WXK_PAGEDOWN);
            pressed = true;
            wxWindow* close = frame->m_dlgProgress->FindWindow(wxID_CANCEL);
            wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
            press.SetEventObject(close);
            close->ProcessWindowEvent(press);
        });
    };

    Click(ID_VOICEPRINT);
    ASSERT_TRUE(PumpUntil([&] { return !frame->m_dlgProgress && WasLogged("finish voiceprint calculation."); },
                          std::chrono::seconds(120)));
    frame->StopPlayback();

    EXPECT_TRUE(pressed);
    EXPECT_EQ(dialogs.refused, 0);
    EXPECT_EQ(LogTexts(), (std::vector<wxString>{"start voiceprint calculation.", "finish voiceprint calculation."}));
    EXPECT_TRUE(ShowsPartFrom(path, 0, false));
    EXPECT_EQ(LinesOfMove(WXK_END), std::vector<wxString>{PartLine(60 * kStep, kPart, kHour)});
}

// Fifty presses of PageDown sent at once, as a held key repeats, faster
// than the window reads parts: they end on the part fifty moves reach, in
// a few reads.
TEST_F(LongFileTest, AHeldPageDownMakesFewReadsToWhereItWasLetGo)
{
    const std::string path = ReadHour(kMp3);
    ASSERT_FALSE(path.empty());
    ClearLog();
    // Without a window manager the display gives the keys to the window
    // under the pointer; the simulator's start gives the window the focus.
    frame->Raise();
    wxUIActionSimulator pointer;
    pointer.MouseMove(frame->GetScreenRect().GetBottomRight() - wxPoint(20, 20));
    Pump(std::chrono::milliseconds(20));
    // xdotool sends them all while this process handles none.
    ASSERT_EQ(std::system("xdotool key --delay 0 --repeat 50 Next"), 0) << "xdotool sent no keys";

    const long long target = 50 * kStep;
    ASSERT_TRUE(PumpUntil([&] { return frame->m_wavePara->m_firstFrame == target && !frame->m_partMove.pending; },
                          std::chrono::seconds(60)));
    EXPECT_TRUE(ShowsPartFrom(path, target, true));
    const std::vector<wxString> lines = LogTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), PartLine(target, kPart, FramesInFile()));
    // Each read logs the decoding and then the part it shows.
    const long long reads = std::count_if(lines.begin(), lines.end(),
                                          [](const wxString& line) { return line.StartsWith("part "); });
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(2 * reads));
    EXPECT_LE(reads, 5);
    RecordProperty("reads", static_cast<int>(reads));
}

} // namespace
} // namespace app_test
