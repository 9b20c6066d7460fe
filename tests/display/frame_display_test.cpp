// The main window feeding its panels: the span as a waveform above, the
// restored spectrum of its first frame below.
#include <algorithm>
#include <vector>

#include "canvas_panel.h"
#include "gui_test.h"
#include "image_check.h"
#include "my_frame.h"
#include "wav_para.h"
#include "work_memory.h"

namespace display_test {
namespace {

using namespace koevra_test;

using ShowAnalysisTest = koevra_test::FrameTest;

// A sound of 20000 samples whose span starts at 1000 and leaves out the loudest samples.
void LoadSound(MyFrame& frame, int rate, int lowHz, int highHz)
{
    CWavPara& sound = *frame.m_wavePara;
    sound.m_numSamples = 20000;
    sound.m_samples = std::make_unique<short[]>(20000);
    // The values run from -1000 to 1000, so the two samples set below are the only ones beyond
    // that range.
    for (int i = 0; i < 20000; ++i)
        sound.m_samples[i] = static_cast<short>((i * 31) % 2001 - 1000);
    // Both peaks lie outside the span, which covers samples 1000 ... 9703. A scale taken from the
    // span alone would end at 1000 and -1000 instead of 3000 and -2500.
    sound.m_samples[10] = 3000;
    sound.m_samples[19990] = -2500;
    sound.m_sampleRate = rate;
    sound.m_freqLow = lowHz;
    sound.m_freqHigh = highHz;
    sound.m_powerLow = -160;
    sound.m_powerHigh = 0;

    CWorkMemory& work = *frame.m_workPara;
    work.m_frameLen = 4096;
    // Ten frames of 4096 samples, each 512 after the one before: 4096 + 4608 = 8704 samples.
    work.m_spanLen = 4096 + 512 * 9;
    work.m_span = std::make_unique<double[]>(work.m_spanLen);
    for (int i = 0; i < work.m_spanLen; ++i)
        work.m_span[i] = sound.m_samples[1000 + i];
    work.m_firstRestDb = std::make_unique<double[]>(4096);
    // The levels fall from 0 to -149 and start over, so all of them lie within the power range of
    // -160 ... 0.
    for (int k = 0; k < 4096; ++k)
        work.m_firstRestDb[k] = -(k % 150);
}

TEST_F(ShowAnalysisTest, TheSpanGoesAboveAndTheFirstFramesSpectrumBelow)
{
    LoadSound(*frame, 16000, 0, 8000);
    myCanvasPanel& wave = *frame->m_canvasPanelUp;
    myCanvasPanel& print = *frame->m_canvasPanel;
    // Both panels first get a state that the call has to replace: a mark on the waveform, and
    // below it display mode 1 with a voiceprint as content.
    wave.MarkSelection(100, 50);
    print.m_displayMode = 1;
    const std::vector<double> matrix(10 * 2048, -50.0);
    print.SetFreqAxis(16000, 0, 8000);
    print.SetVoiceprintData(matrix.data(), 10, 2048, 16000, 512, 0, 8000, -160, 0);

    frame->ShowAnalysisData();

    EXPECT_EQ(wave.m_waveData, frame->m_workPara->m_span.get());
    EXPECT_EQ(wave.m_waveCount, 4096 + 512 * 9);
    EXPECT_EQ(wave.m_waveMax, 3000) << "the scale covers the whole sound";
    EXPECT_EQ(wave.m_waveMin, -2500);
    EXPECT_EQ(wave.m_playStart, 0);
    EXPECT_EQ(wave.m_playLength, 4096 + 512 * 9);
    EXPECT_EQ(wave.m_contentKind, 0);
    EXPECT_EQ(wave.m_waveEmpty, 0);
    EXPECT_EQ(wave.m_archImage, nullptr);
    EXPECT_EQ(wave.m_markX, 0);

    EXPECT_EQ(print.m_spectrumData, frame->m_workPara->m_firstRestDb.get());
    // Half the frame length: of the 4096 values only the first 2048, up to Nyquist, are shown.
    EXPECT_EQ(print.m_spectrumBins, 2048);
    EXPECT_EQ(print.m_freqLow, 0);
    EXPECT_EQ(print.m_freqHigh, 2048);
    EXPECT_EQ(print.m_powerLow, -160);
    EXPECT_EQ(print.m_powerHigh, 0);
    EXPECT_EQ(print.m_contentKind, 1);
    EXPECT_EQ(print.m_displayMode, 2);

    // Both pictures are drawn anew at the panels' sizes: no grey of the old mark
    // is left, and the waveform shows inside its frame.
    const wxImage above = koevra_test::CanvasImage(wave);
    // The loops below take their limits from the picture, so its size must be right before the
    // pixels mean anything.
    ASSERT_EQ(above.GetSize(), wave.GetClientSize());
    int black = 0;
    // Starting at 3 and stopping short of the last three leaves out the margin and the black
    // frame, which stands two pixels in; what is black inside can only be the waveform.
    for (int x = 3; x < above.GetWidth() - 3; ++x)
        for (int y = 3; y < above.GetHeight() - 3; ++y) {
            const Rgb pixel = PixelAt(above, x, y);
            ASSERT_TRUE(pixel == kWhite || pixel == kBlack) << x << ", " << y;
            black += pixel == kBlack;
        }
    // A flat line one pixel thick would give fewer black pixels than the picture is wide, so this
    // asks for a wave that really swings.
    EXPECT_GT(black, above.GetWidth());
    EXPECT_EQ(koevra_test::CanvasImage(print).GetSize(), print.GetClientSize());
}

// A bin is half the rate divided by 2048, and a bound is cut down to a whole bin. At 16000 Hz a
// bin is 3.90625 Hz, so 1000 Hz is bin 256 exactly; at 44100 Hz the same 1000 Hz falls at 92.9 and
// becomes 92. A rate of 0 gives bins 0 and 0.
TEST_F(ShowAnalysisTest, TheFrequencyBoundsBecomeBinsOfTheFrame)
{
    struct Case
    {
        int rate;
        int lowHz;
        int highHz;
        int lowBin;
        int highBin;
    };
    // 44100 Hz: 22050 / 2048 = 10.77 Hz a bin.
    const Case cases[] = {{16000, 0, 8000, 0, 2048},
                          {16000, 1000, 3000, 256, 768},
                          {44100, 1000, 5000, 92, 464},
                          {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        // Loading replaces the arrays of the previous case, to which the panels still point until
        // ShowAnalysisData hands them the new ones; the two calls belong together in this order.
        LoadSound(*frame, c.rate, c.lowHz, c.highHz);
        frame->ShowAnalysisData();
        EXPECT_EQ(frame->m_canvasPanel->m_freqLow, c.lowBin) << c.rate << ": " << c.lowHz;
        EXPECT_EQ(frame->m_canvasPanel->m_freqHigh, c.highBin) << c.rate << ": " << c.highHz;
    }
}

} // namespace
} // namespace display_test
