// The play and stop commands: what reaches the sound output, the WAV image
// handed to the sound object, and the play-position line tick by tick.
#include <cstring>
#include <string>
#include <vector>

#include <wx/sound.h>
#include <wx/timer.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "wav_para.h"
#include "wave_image.h"
#include "work_memory.h"

namespace app_test {
namespace {

using namespace koevra_test;

using PlayTest = CommandTest;

// Copies the half-open stretch from first up to, but not including, first + count. Nothing is
// clamped, so the caller has to keep first + count within samples.size().
Samples Range(const Samples& samples, int first, int count)
{
    return Samples(samples.begin() + first, samples.begin() + first + count);
}

// Selects a stretch of the waveform panel as the mouse would.
void Select(MyFrame& frame, int start, int length)
{
    // Both values count from the start of the analysed span, not of the sound. Writing the fields
    // directly runs no mouse handler and draws nothing.
    frame.m_canvasPanelUp->m_playStart = start;
    frame.m_canvasPanelUp->m_playLength = length;
}

// The column at which the line stands for a sample of the waveform.
int LineColumn(const myCanvasPanel& panel, int sample)
{
    const int width = panel.GetClientSize().x;
    // Two pixels stay free at each side: in a panel 804 wide showing 8000 samples, sample 4000
    // stands at 2 + 800 * 4000 / 8000 = 402. The product is taken in double, so a long sound
    // cannot overflow int. The panel must hold a waveform, since m_waveCount is the divisor.
    return 2 + static_cast<int>(static_cast<double>(width - 4) * sample / panel.m_waveCount);
}

wxImage WithBlackColumn(wxImage image, int x)
{
    // SetRGB gives a shared wxImage its own pixels before it writes, so the caller's image stays
    // unmarked and can be used again for the next tick.
    for (int y = 0; y < image.GetHeight(); ++y)
        image.SetRGB(x, y, 0, 0, 0);
    return image;
}

void Tick(MyFrame& frame)
{
    // Hands the handler an event made from the frame's own timer. One call is exactly one tick,
    // even while the timer is stopped, and no event loop has to run.
    wxTimerEvent tick(*frame.m_refreshTimer);
    frame.OnPlayTimer(tick);
}

TEST_F(PlayTest, WithoutASelectionTheWholeSpanPlays)
{
    const Samples samples = RampSamples(9217);
    LoadMono(8000, samples);
    ASSERT_EQ(frame->m_canvasPanelUp->m_playLength, frame->m_canvasPanelUp->m_waveCount);

    // The span is ten frames of 4096 samples, each starting 512 after the one before: 4096 + 9 *
    // 512 = 8704. The last 513 of the 9217 samples lie outside it and are not played.
    EXPECT_TRUE(PlayedExactly(PlayAndCapture(), Range(samples, 0, 4096 + 9 * 512)));
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning());
}

TEST_F(PlayTest, ASelectionPlaysExactlyItsRange)
{
    const Samples samples = RampSamples(20000);
    LoadMono(11025, samples);
    Select(*frame, 1234, 5678);

    EXPECT_TRUE(PlayedExactly(PlayAndCapture(), Range(samples, 1234, 5678)));
}

TEST_F(PlayTest, ANarrowedSpanPlaysFromItsOffsetInTheSound)
{
    const Samples samples = RampSamples(30000);
    LoadMono(8000, samples);
    Select(*frame, 5000, 12000);
    frame->ProcSetRange();
    ASSERT_EQ(frame->m_wavePara->m_analysisOffset, 5000);
    // Read back instead of taken as 12000: a span holds whole frames, and 12000 is not 4096 plus a
    // multiple of 512.
    const int spanLen = frame->m_workPara->m_spanLen;
    ASSERT_EQ(frame->m_canvasPanelUp->m_playLength, spanLen);

    EXPECT_TRUE(PlayedExactly(PlayAndCapture(), Range(samples, 5000, spanLen)));

    Select(*frame, 100, 2000);
    // The start counts from the narrowed span, so 100 means sample 5000 + 100 = 5100 of the sound.
    EXPECT_TRUE(PlayedExactly(PlayAndCapture(), Range(samples, 5100, 2000)));
}

// Takes the sound as the toolkit hands it to its output, instead of playing it.
class CapturingBackend : public wxSoundBackend
{
public:
    // Values copied out during Play, because the wxSoundData belongs to the wxSound and the test
    // looks at them later.
    struct Sound
    {
        unsigned channels = 0;
        unsigned rate = 0;
        unsigned bits = 0;
        unsigned samples = 0;
        std::size_t bytes = 0;
        Samples pcm;
    };

    // The Sound is not owned and has to outlive every Play through this backend.
    explicit CapturingBackend(Sound* sound) : m_sound(sound) {}

    wxString GetName() const override { return "capture"; }
    // wxSound compares priorities when it picks a backend itself; this one is put in place
    // directly, so the value decides nothing.
    int GetPriority() const override { return 0; }
    bool IsAvailable() const override { return true; }
    bool HasNativeAsyncPlayback() const override { return true; }
    bool Play(wxSoundData* data, unsigned, volatile wxSoundPlaybackStatus*) override
    {
        m_sound->channels = data->m_channels;
        m_sound->rate = data->m_samplingRate;
        m_sound->bits = data->m_bitsPerSample;
        m_sound->samples = data->m_samples;
        m_sound->bytes = data->m_dataBytes;
        // Depending on the toolkit's version the data start at the "data" tag.
        const wxUint8* pcm = data->m_data;
        // The tag takes four bytes and the size after it four more, so the samples begin 8 bytes
        // further on.
        if (std::memcmp(pcm, "data", 4) == 0)
            pcm += 8;
        // Two bytes make one sample: 8642 bytes become 4321. Copying size() * 2 bytes leaves out
        // an odd last byte instead of writing past the buffer.
        m_sound->pcm.resize(data->m_dataBytes / 2);
        std::memcpy(m_sound->pcm.data(), pcm, m_sound->pcm.size() * 2);
        return true;
    }
    void Stop() override {}
    bool IsPlaying() const override { return false; }

private:
    Sound* m_sound;
};

class CapturingSound : public wxSound
{
public:
    static void Install(wxSoundBackend* backend)
    {
        // Frees the backend in use before its pointer is overwritten. From then on wxSound owns
        // the new one and deletes it, so it must come from new.
        UnloadBackend();
        ms_backend = backend;
    }
};

TEST_F(PlayTest, TheSoundObjectGetsOneChannelOfThePlayRange)
{
    const Samples samples = RampSamples(20000);
    LoadMono(22050, samples);
    Select(*frame, 300, 4321);
    CapturingBackend::Sound captured;
    CapturingSound::Install(new CapturingBackend(&captured));

    wxSound sound;
    frame->BuildWaveImage(sound);
    ASSERT_TRUE(sound.IsOk());
    ASSERT_TRUE(sound.Play(wxSOUND_ASYNC));

    EXPECT_EQ(captured.channels, 1u);
    EXPECT_EQ(captured.rate, 22050u);
    EXPECT_EQ(captured.bits, 16u);
    // With one channel a frame is one sample, so the count equals the selected length.
    EXPECT_EQ(captured.samples, 4321u);
    EXPECT_EQ(captured.bytes, 2u * 4321);
    EXPECT_EQ(captured.pcm, Range(samples, 300, 4321));

    // The image itself: 44 bytes of header, sizes that match the data.
    const CWavPara& wave = *frame->m_wavePara;
    // The span starts at sample 0 here, so the selection's start is also its index in the whole
    // sound.
    const std::vector<unsigned char> image =
        buildWaveImage(wave.m_samples.get() + 300, 4321, wave.m_sampleRate, wave.m_bitsPerSample);
    const Bytes bytes(image.begin(), image.end());
    ASSERT_EQ(bytes.size(), 44u + 2 * 4321);
    // The size at offset 4 counts what follows the first 8 bytes: 44 - 8 = 36 bytes of header and
    // 8642 of sound. The one at offset 40 counts the sound alone.
    EXPECT_EQ(Le32(bytes, 4), 36u + 2 * 4321);
    EXPECT_EQ(Le32(bytes, 40), 2u * 4321);
}

// A range of two seconds at any rate: the line steps len / 41 samples at a
// time, stands at 39 positions and is gone at the fortieth tick.
class TwoSecondLineTest : public CommandTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TwoSecondLineTest, StandsAt39PositionsAndGoesAtTheFortiethTick)
{
    const int rate = GetParam();
    const int start = 700;
    const int length = 2 * rate;
    // The 5000 samples past the range make sure that the span, which drops a tail of the sound,
    // still covers all of it.
    const Samples samples = RampSamples(start + length + 5000);
    LoadMono(static_cast<std::uint32_t>(rate), samples);
    const wxImage before = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    Select(*frame, start, length);

    Click(ID_PLAY);
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning());
    frame->m_refreshTimer->Stop(); // the ticks are driven by hand below
    EXPECT_TRUE(PlayedExactly(audio.Played(), Range(samples, start, length)));
    EXPECT_EQ(frame->m_playRemainMs, 2000);
    EXPECT_EQ(frame->m_playPos, start);
    // Integer division: at 8000 Hz the range has 16000 samples and the step is 390, so the 39th
    // position is 700 + 39 * 390 = 15910, short of the end at 16700.
    const int step = length / 41;
    EXPECT_EQ(frame->m_playStep, step);
    const wxImage base = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    EXPECT_TRUE(SameImage(base, before)) << "no line at the start of the range";

    for (int k = 1; k <= 39; ++k) {
        Tick(*frame);
        const int position = start + k * step;
        ASSERT_EQ(frame->m_playPos, position) << k;
        const int x = LineColumn(*frame->m_canvasPanelUp, position);
        // Comparing with the clean picture plus one column also shows that the line of the tick
        // before has been erased.
        ASSERT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), WithBlackColumn(base, x)))
            << "tick " << k << ", line at " << x;
    }
    // At 50 ms a tick, the fortieth uses up the last of the 2000 ms; the line goes and the play
    // state returns to zero.
    Tick(*frame);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), base));
    EXPECT_EQ(frame->m_playPos, 0);
    EXPECT_EQ(frame->m_playStep, 0);
    EXPECT_EQ(frame->m_playRemainMs, 0);
    // Zero stands for no line. It cannot be mistaken for a column, because columns start at 2.
    EXPECT_EQ(frame->m_canvasPanelUp->m_lineX, 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, TwoSecondLineTest, ::testing::Values(8000, 11025, 44100),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "8000Hz" without a space.
                             return std::to_string(info.param) + "Hz";
                         });

TEST_F(PlayTest, ARangeUnder50MsEndsAtTheFirstTickWithoutALine)
{
    const Samples samples = RampSamples(9217);
    LoadMono(8000, samples);
    Select(*frame, 100, 300); // 37 ms
    const wxImage before = koevra_test::CanvasImage(*frame->m_canvasPanelUp);

    Click(ID_PLAY);
    frame->m_refreshTimer->Stop();
    EXPECT_TRUE(PlayedExactly(audio.Played(), Range(samples, 100, 300)));
    // 300 samples at 8000 Hz last 37.5 ms, cut to whole milliseconds.
    EXPECT_EQ(frame->m_playRemainMs, 37);
    // The step is the whole range: 37 / 50 gives 0, and 300 / (0 + 1) is 300. The same sum gives
    // 2000 / 50 + 1 = 41 parts for two seconds.
    EXPECT_EQ(frame->m_playStep, 300);

    Tick(*frame);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), before));
    EXPECT_EQ(frame->m_playPos, 0);
    EXPECT_EQ(frame->m_playRemainMs, 0);
    EXPECT_EQ(frame->m_canvasPanelUp->m_lineX, 0);
}

TEST_F(PlayTest, PlayWhilePlayingRestartsTheLineFromTheStartOfTheRange)
{
    LoadMono(8000, RampSamples(30000));
    Select(*frame, 2000, 16000);
    const wxImage before = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    Click(ID_PLAY);
    frame->m_refreshTimer->Stop();
    for (int k = 0; k < 5; ++k)
        Tick(*frame);
    // Without a line on the panel here, the checks after the second click would prove nothing
    // about its removal.
    ASSERT_NE(frame->m_canvasPanelUp->m_lineX, 0);

    Click(ID_PLAY);

    // The timer was stopped by hand above, so it can only be running because the second click
    // started it.
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning());
    EXPECT_EQ(frame->m_playPos, 2000);
    EXPECT_EQ(frame->m_playRemainMs, 2000);
    EXPECT_EQ(frame->m_canvasPanelUp->m_lineX, 0);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), before));
}

TEST_F(PlayTest, StopWhileIdleOnlyRedraws)
{
    LoadMono(8000, RampSamples(9217));
    const wxImage wave = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    const wxImage spectrum = koevra_test::CanvasImage(*frame->m_canvasPanel);

    Click(ID_STOP);

    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), wave));
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), spectrum));
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_TRUE(PlayedStream(audio.Played()).OnlySilenceLeft());
    // Loading wrote the single line, so stopping while idle must add none.
    EXPECT_TRUE(LogTexts().size() == 1) << "only the read was logged";
}

// Sound that plays in real time, so it can be stopped or restarted while it plays.
class RealTimePlayTest : public CommandTest
{
protected:
    RealTimePlayTest() : CommandTest(DiskAudioOutput::Pace::RealTime) {}
};

TEST_F(RealTimePlayTest, StopSilencesTheSoundAndRemovesTheLine)
{
    const Samples samples = RampSamples(40000); // 5 s
    LoadMono(8000, samples);
    const wxImage before = koevra_test::CanvasImage(*frame->m_canvasPanelUp);
    const Samples range = Range(samples, 0, frame->m_workPara->m_spanLen);
    Click(ID_PLAY);
    koevra_test::Pump(std::chrono::milliseconds(300));
    // The sound must still be going here, or the stop below would have nothing to cut off.
    ASSERT_TRUE(wxSound::IsPlaying());

    Click(ID_STOP);

    EXPECT_FALSE(wxSound::IsPlaying());
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_EQ(frame->m_playPos, 0);
    EXPECT_EQ(frame->m_playStep, 0);
    EXPECT_EQ(frame->m_playRemainMs, 0);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanelUp), before));
    PlayedStream played(audio.Played());
    played.SkipSilence();
    // About 300 ms of a nearly 5 s range was played, so the match has to end part of the way
    // through. Silence alone after it shows that nothing went on after the stop.
    const std::size_t heard = played.MatchPrefix(range);
    EXPECT_GT(heard, 0u);
    EXPECT_LT(heard, range.size());
    EXPECT_TRUE(played.OnlySilenceLeft());
}

TEST_F(RealTimePlayTest, PlayWhilePlayingRestartsTheSound)
{
    const Samples samples = RampSamples(12000);
    LoadMono(8000, samples);
    const Samples range = Range(samples, 0, frame->m_workPara->m_spanLen); // 1.4 s
    Click(ID_PLAY);
    koevra_test::Pump(std::chrono::milliseconds(300));
    ASSERT_TRUE(wxSound::IsPlaying());

    Click(ID_PLAY);

    PlayedStream played(audio.Played());
    played.SkipSilence();
    const std::size_t first = played.MatchPrefix(range);
    EXPECT_GT(first, 0u);
    // A first stretch shorter than the range shows that the second click cut the old sound off
    // instead of waiting for its end.
    EXPECT_LT(first, range.size());
    played.SkipSilence();
    EXPECT_EQ(played.MatchPrefix(range), range.size()) << "the whole range again";
    EXPECT_TRUE(played.OnlySilenceLeft());
}

} // namespace
} // namespace app_test
