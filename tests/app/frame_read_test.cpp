// The read command and the loader: what each kind of file leaves in the log,
// the status bar and the window, and what a loaded sound looks like.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <wx/sound.h>
#include <wx/statusbr.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "fifo_call.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

using ReadTest = CommandTest;

// The log lines written since the given count.
std::vector<wxString> LinesSince(const std::vector<wxString>& texts, std::size_t count)
{
    // The count is clamped to the log's size, so a log that has become shorter gives an empty
    // result instead of an iterator past the end.
    return std::vector<wxString>(texts.begin() + static_cast<std::ptrdiff_t>(std::min(count, texts.size())),
                                 texts.end());
}

wxString BareName(const std::string& path)
{
    // AfterLast returns the whole string when there is no slash, so a bare name passes through
    // unchanged.
    return wxString(path).AfterLast('/');
}

TEST_F(ReadTest, AValidFileLoadsAndIsReportedByItsPath)
{
    const Samples samples = RampSamples(9217);
    const std::string path = WriteMono("valid.wav", 8000, samples);
    // Stands for a recording that waits to be saved; a successful read has to drop it, which the
    // save command at the end confirms.
    frame->m_saveName = "20260101120000.wav";
    ExpectOpenFile::Seen seen;

    wxTEST_DIALOG(Click(ID_READ), ExpectOpenFile(path, &seen));

    EXPECT_EQ(seen.message, "Choose a sound file");
    // Sound files of every format first, by their extensions in either case;
    // then videos, whose sound is read; WAV files alone last.
    EXPECT_EQ(seen.wildcard,
              "Sound files|*.wav;*.WAV;*.flac;*.FLAC;*.ogg;*.OGG;*.oga;*.OGA;*.opus;*.OPUS;*.mp3;"
              "*.MP3;*.aif;*.AIF;*.aiff;*.AIFF;*.aifc;*.AIFC;*.m4a;*.M4A;*.aac;*.AAC;*.3gp;*.3GP;"
              "*.webm;*.WEBM;*.mka;*.MKA;*.mp4;*.MP4|"
              "Video files|*.mp4;*.MP4;*.mov;*.MOV;*.m4v;*.M4V;*.3gp;*.3GP;*.webm;*.WEBM;*.mkv;*.MKV|"
              "WAV files (*.wav)|*.wav");
    // The mask leaves other style bits open but requires that wxFD_SAVE is absent.
    EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_SAVE | wxFD_CHANGE_DIR), wxFD_OPEN | wxFD_CHANGE_DIR);
    EXPECT_EQ(seen.parent, frame);
    // (The window name "filedlg" is given too, but the GTK dialog names itself.)

    EXPECT_EQ(LogTexts(), std::vector<wxString>{path + " read."});
    EXPECT_EQ(frame->m_wavePath, path);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Koevra");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), BareName(path));
    EXPECT_TRUE(frame->m_saveName.empty()) << "a waiting recording can no longer be saved";
    EXPECT_TRUE(frame->Feeds().SoundReady());

    const CWavPara& wave = *frame->m_wavePara;
    ASSERT_EQ(wave.m_numSamples, 9217);
    // The samples are kept twice, as integers and as doubles. Both copies hold the same values, so
    // the doubles are not scaled to a range such as -1 to 1.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), wave.m_samples.get()));
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), wave.m_dblSamples.get()));
    EXPECT_EQ(wave.m_analysisOffset, 0);
    EXPECT_EQ(wave.m_sensitivity, 0.001f);
    EXPECT_EQ(frame->m_spanOffset, 0);
    EXPECT_EQ(frame->m_workPara->m_frameCount, 10);
    // Ten frames of 4096 samples at steps of 512 cover 4096 + 9 * 512 = 8704 samples.
    EXPECT_EQ(frame->m_workPara->m_spanLen, 4096 + 9 * 512);
    EXPECT_EQ(wave.m_powerLow, -160.0);
    EXPECT_EQ(wave.m_powerHigh, 0.0);

    // With the waiting name cleared, the command finds nothing to save and says so.
    Click(ID_SAVE);
    EXPECT_EQ(LogTexts().back(), "no data to save.");
}

TEST_F(ReadTest, ThePathIsLoggedVerbatim)
{
    // The name holds %s and %d, which a printf-style call would replace if the path were used as
    // its format string.
    const std::string path = WriteMono("a%sb%d.wav", 8000, RampSamples(9217));

    Read(path);

    EXPECT_EQ(LogTexts(), std::vector<wxString>{path + " read."});
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), BareName(path));
    EXPECT_TRUE(frame->Feeds().SoundReady());
}

TEST_F(ReadTest, TheDisplayRangeStopsAtTheNyquistFrequency)
{
    struct Case
    {
        std::uint32_t rate;
        int freqHigh;
        int highBin; // trunc(freqHigh / (rate / 2 / 2048))
    };
    // The upper limit is 8000 Hz or half the rate, whichever is lower. At 22050 Hz a bin is 11025
    // / 2048 = 5.383 Hz wide, so 8000 Hz falls in bin 1486; at 11025 Hz the limit is 5512, half
    // the rate without its fraction, and 5512 / 2.692 is cut to 2047.
    const Case cases[] = {{22050, 8000, 1486}, {11025, 5512, 2047}, {8000, 4000, 2048}, {44100, 8000, 743}};
    for (const Case& c : cases) {
        LoadMono(c.rate, RampSamples(20000));
        const CWavPara& wave = *frame->m_wavePara;
        EXPECT_EQ(wave.m_freqLow, 0) << c.rate;
        EXPECT_EQ(wave.m_freqHigh, c.freqHigh) << c.rate;
        // The panel keeps its limits as bin numbers, while the sound's parameters above keep them
        // in hertz.
        EXPECT_EQ(frame->m_canvasPanel->m_freqLow, 0) << c.rate;
        EXPECT_EQ(frame->m_canvasPanel->m_freqHigh, c.highBin) << c.rate;
    }
}

// Sound that plays in real time, so a read can begin while it still plays.
class ReadWhilePlayingTest : public CommandTest
{
protected:
    ReadWhilePlayingTest() : CommandTest(DiskAudioOutput::Pace::RealTime) {}
};

TEST_F(ReadWhilePlayingTest, CancellingTheDialogStopsPlaybackLogsOneLineAndChangesNothing)
{
    LoadMono(8000, RampSamples(40000)); // 5 s
    const wxImage wave = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    Click(ID_PLAY);
    koevra_test::Pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(wxSound::IsPlaying());
    // Counted after loading and playing, so the comparison below sees just what the cancelled
    // dialog adds.
    const std::size_t before = LogTexts().size();
    const wxString status = frame->GetStatusBar()->GetStatusText(1);
    // Unlike a successful read, a cancelled one must leave a waiting recording's name alone.
    frame->m_saveName = "20260101120000.wav";

    wxTEST_DIALOG(Click(ID_READ), wxExpectModal<wxFileDialog>(wxString(), wxID_CANCEL));

    EXPECT_EQ(LinesSince(LogTexts(), before), std::vector<wxString>{"please select wav format file."});
    // Playback ends although no file was chosen, so cancelling does not bring the sound back.
    EXPECT_FALSE(wxSound::IsPlaying());
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_EQ(frame->m_canvasPanelUp->m_lineX, 0) << "the play-position line is gone";
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), status);
    EXPECT_EQ(frame->m_saveName, "20260101120000.wav");
    EXPECT_TRUE(frame->Feeds().SoundReady());
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), wave));
}

// A recording whose header was never finished gives no length: its sound is
// read to the end of the file, and the log says so before the path.
TEST_F(ReadTest, AFileWhoseHeaderGivesNoLengthIsReadToItsEnd)
{
    const Samples samples = RampSamples(9300);
    // Two forms of an unfinished header: both sizes at their 32-bit maximum, or the sizes of a
    // file without sound, 36 and 0. A data size of 0 means "unstated" here because sound follows
    // it; with nothing after the header the file is refused as empty.
    const struct
    {
        std::uint32_t riff;
        std::uint32_t data;
    } headers[] = {{0xFFFFFFFFu, 0xFFFFFFFFu}, {36, 0}};
    for (const auto& header : headers) {
        Bytes bytes = MonoWavImage(8000, samples);
        for (int i = 0; i < 4; ++i) {
            // Writes both sizes with the lowest byte first, as WAV files store them: 36 becomes 24
            // 00 00 00 in hex. The size of the whole file is at offset 4, that of the data at
            // offset 40.
            bytes[4 + i] = static_cast<std::uint8_t>(header.riff >> (8 * i));
            bytes[40 + i] = static_cast<std::uint8_t>(header.data >> (8 * i));
        }
        bytes.push_back(0x7f); // a frame cut short: left out
        const std::string path = WriteFile("unstated.wav", bytes);
        // The whole log is compared below, so the lines of the pass before have to go first.
        ClearLog();

        Read(path);

        EXPECT_EQ(LogTexts(),
                  (std::vector<wxString>{"the header gives no length; read to the end of the file.", path + " read."}))
            << header.data;
        EXPECT_EQ(frame->m_wavePath, path);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "unstated.wav");
        // 18601 bytes follow the header, which is 9300 whole samples and one byte over.
        ASSERT_EQ(frame->m_wavePara->m_numSamples, 9300);
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), frame->m_wavePara->m_samples.get()));
        EXPECT_TRUE(frame->Feeds().SoundReady());
    }
}

// Files the loader cannot use: each leaves its own lines, then the path.
struct RefusedCase
{
    // Used both as the file's name and as the test's, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    // A function instead of the bytes themselves, so a file's content is built when its test runs
    // and not while the table is set up.
    Bytes (*bytes)();
    // The lines expected before the closing line with the path, in the order in which they are
    // logged.
    std::vector<const char*> lines;
};

// Files that lost their end: the header claims more sound than follows it.
// Whatever their format, they are damaged and refused as such.
Bytes ThreeChannelsCutShort()
{
    Bytes bytes = WavFile(RampSamples(3 * 9300), 3, 8000).bytes();
    // The header stands at the front and keeps the size of all 9300 frames; halving the file takes
    // away sound alone.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

Bytes EightBitsCutShort()
{
    // The header promises 9300 bytes and 4000 follow. The filler 0x80 is the middle level of
    // unsigned 8-bit sound, which is silence.
    Bytes bytes = PcmWavHeader(8000, 8, 1, 9300);
    bytes.resize(bytes.size() + 4000, 0x80);
    return bytes;
}

// Sound of a width no decoder reads, in a WAV file that is whole.
Bytes SixtyFourBitsThreeChannels()
{
    // The size given matches the 2400 bytes added below: 3 channels of 8 bytes for 100 frames. The
    // file is therefore not cut short, and the width of its samples is the reason left for
    // refusing it.
    Bytes bytes = PcmWavHeader(8000, 64, 3, 3 * 8 * 100);
    bytes.resize(bytes.size() + 3 * 8 * 100, 0x11);
    return bytes;
}

Bytes ThirtySixBitsThreeChannels()
{
    // A 36-bit sample takes 5 whole bytes, so a frame of three channels takes 15 and 100 frames
    // take 1500.
    Bytes bytes = PcmWavHeader(8000, 36, 3, 15 * 100);
    bytes.resize(bytes.size() + 15 * 100, 0x11);
    return bytes;
}

Bytes NoFrames24Bits()
{
    // A complete header that states a size of 0, with nothing after it.
    return PcmWavHeader(8000, 24, 2, 0);
}

Bytes Noise()
{
    Bytes bytes(3000);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    unsigned state = 7;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of a generator of this kind repeat after a
        // few steps. The unsigned arithmetic above wraps around by definition.
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

Bytes NotAWave()
{
    const std::string text = "this is no sound at all, only some text that is long enough";
    return Bytes(text.begin(), text.end());
}

Bytes OneSampleShort()
{
    // 9216 samples are one fewer than the 9217 that load in the other tests. The file itself is
    // sound, so its log line speaks of the length and not of a failed read.
    return MonoWavImage(8000, RampSamples(9216));
}

Bytes NoData()
{
    return PcmWavHeader(8000, 16, 1, 0);
}

// Damage is reported ahead of the format: the three-channel file that is cut short gets the line
// about its missing end. Files that decode but are too short get no "failed read file." line.
const RefusedCase kRefused[] = {
    {"three_channels_cut_short", ThreeChannelsCutShort,
     {"failed read file.", "the file ends before its header says it does."}},
    {"eight_bits_cut_short", EightBitsCutShort,
     {"failed read file.", "the file ends before its header says it does."}},
    {"sixty_four_bits_three_channels", SixtyFourBitsThreeChannels,
     {"failed read file.", "its sound cannot be decoded (64-bit integer PCM)."}},
    {"thirty_six_bits_three_channels", ThirtySixBitsThreeChannels,
     {"failed read file.", "its sound cannot be decoded (36-bit integer PCM)."}},
    {"not_a_wave", NotAWave, {"failed read file.", "not a sound file that can be read."}},
    {"noise", Noise, {"failed read file.", "not a sound file that can be read."}},
    {"one_sample_short", OneSampleShort, {"data length not enough."}},
    {"no_data", NoData, {"failed read file.", "the file holds no sound."}},
    {"no_frames_24_bits", NoFrames24Bits, {"failed read file.", "the file holds no sound."}},
};

// GoogleTest finds this by the argument's type and prints the name with a failing case; without it
// the struct would appear as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedFileTest : public CommandTest, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedFileTest, IsReportedAndLeavesThePreviousSoundInPlace)
{
    const RefusedCase& c = GetParam();
    const Samples samples = RampSamples(9217);
    LoadMono(8000, samples);
    const wxString loadedPath = frame->m_wavePath;
    const wxImage wave = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    const wxImage spectrum = koevra_test::CanvasImage(*frame->m_canvasPanel);
    // The address is kept, not the content. If it is unchanged after the read, the refused file
    // has not replaced the span that the panel draws from.
    const double* const span = frame->m_workPara->m_span.get();
    const std::size_t before = LogTexts().size();
    frame->m_saveName = "20260101120000.wav";
    const std::string path = WriteFile(std::string(c.name) + ".wav", c.bytes());

    Read(path);

    // The line with the path comes last even when the file was refused, so it does not tell
    // whether the read succeeded.
    std::vector<wxString> expected(c.lines.begin(), c.lines.end());
    expected.push_back(path + " read.");
    EXPECT_EQ(LinesSince(LogTexts(), before), expected);
    // The status bar, the file behind the sound and a waiting recording all
    // still belong to the sound that is loaded.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), BareName(loadedPath.ToStdString()));
    EXPECT_EQ(frame->m_wavePath, loadedPath);
    EXPECT_EQ(frame->m_saveName, "20260101120000.wav");
    EXPECT_TRUE(frame->Feeds().SoundReady());
    const CWavPara& sound = *frame->m_wavePara;
    ASSERT_EQ(sound.m_numSamples, 9217);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), sound.m_samples.get()));
    // The panel holds a bare pointer into the work memory, so both have to name the same array, or
    // a redraw would read released memory.
    EXPECT_EQ(frame->m_canvasPanelUp->m_waveData, span);
    EXPECT_EQ(frame->m_workPara->m_span.get(), span);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), wave));
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), spectrum));
}

TEST_P(RefusedFileTest, ThePreviousSoundKeepsItsVoiceprintAndStillPlaysAndAnalyses)
{
    const RefusedCase& c = GetParam();
    const Samples samples = RampSamples(12000);
    LoadMono(8000, samples);
    // The dialog must be gone and the closing line must be the latest in the log. The test for an
    // empty log comes before back(), which needs at least one element.
    const auto finished = [&] {
        return frame->m_dlgProgress == nullptr && !LogTexts().empty() &&
               LogTexts().back() == "finish voiceprint calculation.";
    };
    Click(ID_VOICEPRINT);
    ASSERT_TRUE(koevra_test::PumpUntil(finished));
    audio.Played();
    const wxImage voiceprint = koevra_test::CanvasImage(*frame->m_canvasPanel);

    Read(WriteFile(std::string(c.name) + ".wav", c.bytes()));

    // Kind 2 is the voiceprint; after a plain load the panel would show kind 1, the spectrum of
    // the first frame.
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 2);
    EXPECT_TRUE(frame->Feeds().VoiceprintReady());
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), voiceprint));
    // A selection made before the failed read still plays exactly its stretch.
    frame->m_canvasPanelUp->m_playStart = 1000;
    // Start 1000 and length 3000 cover samples 1000 to 3999, because the span begins at sample 0.
    frame->m_canvasPanelUp->m_playLength = 3000;
    EXPECT_TRUE(PlayedExactly(PlayAndCapture(), Samples(samples.begin() + 1000, samples.begin() + 4000)));
    // Puts the selection back to the whole span, as it is after a load, before the sound is
    // analysed once more.
    frame->m_canvasPanelUp->m_playStart = 0;
    frame->m_canvasPanelUp->m_playLength = frame->m_workPara->m_spanLen;
    Click(ID_VOICEPRINT);
    // The refused read has logged its path since the first run, so the old closing line is no
    // longer the latest and cannot end this wait early.
    ASSERT_TRUE(koevra_test::PumpUntil(finished));
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 2);
    audio.Played();
}

TEST_P(RefusedFileTest, TheNextGoodFileLoadsAgain)
{
    const RefusedCase& c = GetParam();
    Read(WriteFile(std::string(c.name) + ".wav", c.bytes()));
    // Nothing was loaded before, so there is no earlier sound to fall back on.
    EXPECT_FALSE(frame->Feeds().SoundReady());

    const Samples samples = RampSamples(12000);
    LoadMono(8000, samples);

    EXPECT_EQ(frame->m_wavePara->m_numSamples, 12000);
    EXPECT_TRUE(PlayedExactly(PlayAndCapture(),
                              Samples(samples.begin(), samples.begin() + frame->m_workPara->m_spanLen)));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

// Sampling rates that make no sound: whatever the file claims, the window
// never draws from released memory and no command reads outside the sound.
struct RateCase
{
    const char* name;
    std::uint32_t rate;
    bool replaces; // the file's sound takes the place of the one loaded
    std::vector<const char*> lines;
};

// A rate of zero, or one that is negative as a signed 32-bit number, is refused and the old sound
// stays. The largest positive value is accepted without a line of its own.
const RateCase kOddRates[] = {
    {"zero", 0, false, {"non-correct param relation."}},
    {"negative", 0xFFFFE0C0u, false, {"non-correct param relation."}}, // -8000
    {"largest", 0x7FFFFFFFu, true, {}},
};

// Gives GoogleTest a readable name for the case in its messages.
void PrintTo(const RateCase& c, std::ostream* out)
{
    *out << c.name;
}

class OddRateTest : public CommandTest, public ::testing::WithParamInterface<RateCase>
{
};

// The panel's array is gone or belongs to the work memory as it is now.
bool NoneOrCurrent(const double* panelData, const std::unique_ptr<double[]>& current)
{
    // Compares addresses and never reads through panelData, so the check itself is harmless even
    // when that pointer is out of date.
    return panelData == nullptr || panelData == current.get();
}

TEST_P(OddRateTest, AfterAGoodSoundEveryCommandStaysInsideTheNewOne)
{
    const RateCase& c = GetParam();
    LoadMono(8000, RampSamples(9217));
    const std::size_t before = LogTexts().size();
    // The new file has 9300 samples against the 9217 loaded before, so the count alone tells which
    // of the two sounds is in place.
    const std::string path = WriteMono(std::string("rate_") + c.name + ".wav", c.rate, RampSamples(9300));

    Read(path);

    std::vector<wxString> expected(c.lines.begin(), c.lines.end());
    expected.push_back(path + " read.");
    EXPECT_EQ(LinesSince(LogTexts(), before), expected);
    EXPECT_TRUE(frame->Feeds().SoundReady());
    EXPECT_EQ(frame->m_wavePara->m_numSamples, c.replaces ? 9300 : 9217);
    const CWorkMemory& work = *frame->m_workPara;
    EXPECT_TRUE(NoneOrCurrent(frame->m_canvasPanelUp->m_waveData, work.m_span));
    EXPECT_TRUE(NoneOrCurrent(frame->m_canvasPanel->m_spectrumData, work.m_firstRestDb));

    Click(ID_VOICEPRINT);
    // Waits for the dialog to close and not for a certain log line, because the test leaves open
    // what the analysis reports at such a rate.
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return frame->m_dlgProgress == nullptr; }));
    EXPECT_TRUE(NoneOrCurrent(frame->m_canvasPanel->m_vpData, work.m_restDb));
    Click(ID_PLAY);
    Click(ID_STOP);
    // A new size forces the panels to draw again from their arrays, which is where an outdated
    // pointer would be read.
    frame->SetClientSize(frame->GetClientSize() + wxSize(60, 40));
    koevra_test::Pump();
    Click(ID_REDRAW);
    // Neither bitmap may be left stale, so both panels were really redrawn after the change of
    // size.
    EXPECT_FALSE(frame->m_canvasPanelUp->IsBitmapStale());
    EXPECT_FALSE(frame->m_canvasPanel->IsBitmapStale());
    audio.Played();
}

INSTANTIATE_TEST_SUITE_P(Rates, OddRateTest, ::testing::ValuesIn(kOddRates),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                             return std::string(info.param.name);
                         });

// A FIFO named like a sound file: reading it would wait for a writer and
// freeze the window. It is refused at once, as a file that cannot be read.
TEST_F(ReadTest, AFifoIsRefusedAndTheWindowGoesOn)
{
    LoadMono(8000, RampSamples(9217));
    const std::size_t before = LogTexts().size();
    const std::string fifo = TempPath("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Opening a FIFO for reading normally blocks until a writer opens it, so the read runs under a
    // helper that checks that it comes back without one.
    EXPECT_TRUE(ReturnsWithoutAWriter(fifo, [&] { Read(fifo); }));
    std::remove(fifo.c_str());

    EXPECT_EQ(LinesSince(LogTexts(), before),
              (std::vector<wxString>{"failed read file.", "not a sound file that can be read.",
                                     fifo + " read."}));
    // The sound read before stays loaded and usable.
    EXPECT_TRUE(frame->Feeds().SoundReady());
    EXPECT_EQ(frame->m_wavePara->m_numSamples, 9217);
    Click(ID_REDRAW);
    // Another length than before, so the count below shows that a new sound was really loaded.
    LoadMono(8000, RampSamples(9300));
    EXPECT_EQ(frame->m_wavePara->m_numSamples, 9300);
}

// A recording longer than what is kept loads its first part, and the log says
// that only that part is shown; one just as long as what is kept says nothing.
TEST_F(ReadTest, ALongFileSaysThatOnlyItsFirstPartIsShown)
{
    struct Case
    {
        int frames;
        std::vector<wxString> lines;
    };
    // The two lengths lie on either side of the limit: exactly kMaxSamples frames log nothing
    // extra, and one more brings both lines.
    const Case cases[] = {
        {kMaxSamples, {}},
        {kMaxSamples + 1,
         {"long file: only its first 480000 samples are shown.", "PageDown/PageUp, Home/End and Ctrl+G move through it."}},
    };
    for (const Case& c : cases) {
        // Two channels, so a frame takes two values. The limit counts frames and not single
        // values, or the first case would already be over it.
        const Samples interleaved = RampSamples(2 * c.frames);
        const std::string path = WriteFile("long_" + std::to_string(c.frames) + ".wav",
                                           WavFile(interleaved, 2, 44100).bytes());
        const std::size_t before = LogTexts().size();

        Read(path);

        std::vector<wxString> expected = c.lines;
        expected.push_back(path + " read.");
        EXPECT_EQ(LinesSince(LogTexts(), before), expected) << c.frames;
        ASSERT_TRUE(frame->Feeds().SoundReady()) << c.frames;
        ASSERT_EQ(frame->m_wavePara->m_numSamples, kMaxSamples);
        // Sample i must equal value 2 * i of the interleaved data, so the first channel is kept
        // and the second is not mixed in.
        for (int i = 0; i < kMaxSamples; ++i)
            ASSERT_EQ(frame->m_wavePara->m_samples[i], interleaved[2 * static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(ReadTest, AFirstRefusedFileLeavesEmptyPanels)
{
    Read(WriteFile("short.wav", OneSampleShort()));

    EXPECT_FALSE(frame->Feeds().SoundReady());
    EXPECT_EQ(frame->m_canvasPanelUp->m_waveData, nullptr);
    EXPECT_EQ(frame->m_canvasPanelUp->m_waveCount, 0);
    EXPECT_EQ(frame->m_canvasPanel->m_spectrumData, nullptr);
    // With no sound loaded, both commands must do nothing: no timer starts and no progress dialog
    // opens.
    Click(ID_PLAY);
    Click(ID_VOICEPRINT);
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_EQ(frame->m_dlgProgress, nullptr);
}

// A speech-like sound: its span as a waveform above, the restored spectrum of
// its first frame below, exactly as a panel of the same size draws them.
TEST_F(ReadTest, ALoadedSoundShowsItsWaveformAndFirstFrameSpectrum)
{
    constexpr int kRate = 22050;
    const Samples samples = VoicedSamples(30000, kRate);
    // Set to something other than the mode expected after loading, so the check for 2 below shows
    // that the load itself chose it.
    frame->m_canvasPanel->m_displayMode = 1;

    LoadMono(kRate, samples);

    const CWorkMemory& work = *frame->m_workPara;
    myCanvasPanel& wavePanel = *frame->m_canvasPanelUp;
    myCanvasPanel& spectrumPanel = *frame->m_canvasPanel;
    EXPECT_EQ(wavePanel.m_contentKind, 0);
    EXPECT_EQ(spectrumPanel.m_contentKind, 1);
    EXPECT_EQ(spectrumPanel.m_displayMode, 2);
    EXPECT_EQ(wavePanel.m_playStart, 0);
    EXPECT_EQ(wavePanel.m_playLength, work.m_spanLen);

    // The first frame is analysed with the sensitivity every load starts from.
    CWavPara same;
    // Set before the buffers are allocated, because AllocSampleBuffers takes no size of its own.
    same.m_numSamples = static_cast<int>(samples.size());
    ASSERT_TRUE(same.AllocSampleBuffers());
    std::copy(samples.begin(), samples.end(), same.m_dblSamples.get());
    CWorkMemory expectedWork;
    ASSERT_TRUE(expectedWork.setAnalysisSpan(same, 0, same.m_numSamples));
    // Repeats the analysis apart from the window, with 0.001 as the sensitivity. The 2048 values
    // must then be equal to the last bit, with no tolerance.
    analyzeFirstFrame(expectedWork, 0.001f);
    EXPECT_TRUE(std::equal(expectedWork.m_firstRestDb.get(), expectedWork.m_firstRestDb.get() + 2048,
                           work.m_firstRestDb.get()));

    // The reference has the same client size, since the pictures are compared pixel by pixel and
    // the drawing depends on the size.
    ReferencePanel waveRef(wavePanel.GetClientSize());
    waveRef.panel().ClearCanvas();
    // The vertical scale comes from the highest and lowest sample of the whole sound, although the
    // curve shows the span alone.
    waveRef.panel().SetWaveData(work.m_span.get(), work.m_spanLen,
                                *std::max_element(samples.begin(), samples.end()),
                                *std::min_element(samples.begin(), samples.end()));
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(wavePanel), waveRef.Image()));

    // A bin is 22050 * 0.5 / 2048 = 5.383 Hz wide, so the upper limit of 8000 Hz becomes bin 1486.
    // The limits of -160 and 0 are the power range that a load sets.
    const double hzPerBin = kRate * 0.5 / 2048;
    ReferencePanel spectrumRef(spectrumPanel.GetClientSize());
    spectrumRef.panel().ClearCanvas();
    spectrumRef.panel().SetSpectrumData(work.m_firstRestDb.get(), 2048, 0,
                                        static_cast<int>(8000 / hzPerBin), -160.0, 0.0);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(spectrumPanel), spectrumRef.Image()));
}

} // namespace
} // namespace app_test
