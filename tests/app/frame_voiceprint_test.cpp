// The voiceprint run: the worker's progress, the modal dialog that goes away
// by itself, the finished picture followed by its sound, and a cancel that
// stops the worker after the frame it is computing.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/progdlg.h>
#include <wx/sound.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "canvas_panel.h"
#include "command_test.h"
#include "ids.h"
#include "my_frame.h"
#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "work_memory.h"
#include "worker_thread.h"

namespace app_test {
namespace {

using namespace koevra_test;

constexpr int kBins = 2048;
// No power a run writes is negative.
constexpr double kUnwritten = -12345.0;

using VoiceprintTest = CommandTest;

bool RunEnded(const MyFrame& frame, const ProgressRecorder& progress)
{
    return frame.m_dlgProgress == nullptr && !progress.values.empty() && progress.values.back() == -1;
}

int ProgressDialogs()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        count += dynamic_cast<wxGenericProgressDialog*>(window) != nullptr;
    return count;
}

// What the worker posts before frame i of F.
int ProgressOf(int i, int frames)
{
    return 100 * i / (frames - 1);
}

// The same voiceprint, computed frame after frame on a work memory of its own.
std::unique_ptr<CWorkMemory> ComputedAlone(const Samples& samples, int offset, int length)
{
    CWavPara sound;
    sound.m_numSamples = static_cast<int>(samples.size());
    EXPECT_TRUE(sound.AllocSampleBuffers());
    std::copy(samples.begin(), samples.end(), sound.m_dblSamples.get());
    auto work = std::make_unique<CWorkMemory>();
    EXPECT_TRUE(work->setAnalysisSpan(sound, offset, length));
    for (int i = 0; i < work->m_frameCount; ++i)
        computeVoiceprintFrame(*work, i, 0.001f);
    finishVoiceprint(*work);
    return work;
}

// The progress dialog keeps its own style apart from the window's and shows
// it only to its subclasses.
class ProgressStyle : public wxGenericProgressDialog
{
public:
    static int Of(const wxGenericProgressDialog& dialog)
    {
        return (dialog.*(&ProgressStyle::GetPDStyle))();
    }
};

// What the frame's controls and dialog looked like while the run went on.
struct DuringRun
{
    bool seen = false;
    bool frameEnabled = true;
    bool anyButtonEnabled = true;
    wxString title;
    wxString message;
    int range = 0;
    long style = 0;
    bool frameEnabledAtEnd = true;
};

void Watch(MyFrame& frame, ProgressRecorder& progress, DuringRun& during)
{
    progress.beforeHandler = [&frame, &during](int value) {
        if (value == -1) {
            during.frameEnabledAtEnd = frame.IsEnabled();
            return;
        }
        if (during.seen || !frame.m_dlgProgress)
            return;
        during.seen = true;
        during.frameEnabled = frame.IsEnabled();
        during.anyButtonEnabled = frame.m_btnRead->IsEnabled() || frame.m_btnVoiceprint->IsEnabled()
                                || frame.m_btnQuit->IsEnabled() || frame.m_btnPlay->IsEnabled();
        during.title = frame.m_dlgProgress->GetTitle();
        during.message = frame.m_dlgProgress->GetMessage();
        during.range = frame.m_dlgProgress->GetRange();
        during.style = ProgressStyle::Of(*frame.m_dlgProgress);
    };
}

TEST_F(VoiceprintTest, TenFramesRunToTheRestoredVoiceprintAndItsSound)
{
    constexpr int kRate = 8000;
    const Samples samples = VoicedSamples(9217, kRate);
    LoadMono(kRate, samples);
    ProgressRecorder progress;
    DuringRun during;
    Watch(*frame, progress, during);

    Click(ID_VOICEPRINT);

    EXPECT_NE(frame->m_dlgProgress, nullptr);
    EXPECT_EQ(LogTexts().back(), "start voiceprint calculation.");
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }))
        << "the run did not end by itself";

    EXPECT_EQ(progress.values, (std::vector<int>{0, 11, 22, 33, 44, 55, 66, 77, 88, 100, -1}));
    EXPECT_EQ(LogTexts().back(), "finish voiceprint calculation.");
    EXPECT_EQ(LogTexts().size(), 3u);

    // The dialog: application-modal while the run goes on, gone by itself after it.
    EXPECT_TRUE(during.seen);
    EXPECT_FALSE(during.frameEnabled);
    EXPECT_FALSE(during.anyButtonEnabled);
    EXPECT_FALSE(during.frameEnabledAtEnd);
    EXPECT_EQ(during.title, "Status dialog");
    EXPECT_EQ(during.message, "Wait until the calculation terminates or press [Cancel]");
    EXPECT_EQ(during.range, 100);
    EXPECT_EQ(during.style, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME
                                | wxPD_REMAINING_TIME);
    EXPECT_EQ(during.style, 91);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(frame->m_btnRead->IsEnabled());
    koevra_test::Pump();
    EXPECT_EQ(ProgressDialogs(), 0);

    // The picture: the restored voiceprint, as a panel of the same size draws it.
    const CWorkMemory& work = *frame->m_workPara;
    const myCanvasPanel& panel = *frame->m_canvasPanel;
    EXPECT_TRUE(frame->Feeds().VoiceprintReady());
    EXPECT_EQ(panel.m_contentKind, 2);
    EXPECT_EQ(panel.m_displayMode, 2);
    EXPECT_EQ(panel.m_vpData, work.m_restDb.get());
    EXPECT_EQ(panel.m_vpFrames, 10);
    EXPECT_EQ(panel.m_vpBins, kBins);
    const auto alone = ComputedAlone(samples, 0, 9217);
    EXPECT_TRUE(std::equal(alone->m_restDb.get(), alone->m_restDb.get() + 10 * kBins, work.m_restDb.get()));
    EXPECT_TRUE(std::equal(alone->m_stdDb.get(), alone->m_stdDb.get() + 10 * kBins, work.m_stdDb.get()));
    ReferencePanel reference(panel.GetClientSize());
    reference.panel().SetFreqAxis(kRate, 0, 4000);
    reference.panel().SetVoiceprintData(work.m_restDb.get(), 10, kBins, kRate, 512, 0, 4000, -160.0, 0.0);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(panel), reference.Image()));

    // Then it plays the analysed span.
    EXPECT_TRUE(frame->m_refreshTimer->IsRunning());
    EXPECT_TRUE(PlayedExactly(audio.Played(), Samples(samples.begin(), samples.begin() + work.m_spanLen)));
}

// The finished dialog offers to be closed while the worker still pauses
// before its end: closing it then must not hand the window back early.
TEST_F(VoiceprintTest, ClosingTheFinishedDialogKeepsTheWindowBlockedUntilTheEnd)
{
    const Samples samples = VoicedSamples(9217, 8000);
    LoadMono(8000, samples);
    ProgressRecorder progress;
    bool closed = false;
    bool enabledBeforeEnd = true;
    progress.beforeHandler = [&](int value) {
        if (value == 100) {
            // Runs inside the finished dialog's wait.
            wxTheApp->CallAfter([&] {
                wxWindow* close = frame->m_dlgProgress->FindWindow(wxID_CANCEL);
                wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
                press.SetEventObject(close);
                close->ProcessWindowEvent(press);
                closed = true;
            });
        } else if (value == -1) {
            enabledBeforeEnd = frame->IsEnabled() || frame->m_btnVoiceprint->IsEnabled();
        }
    };

    Click(ID_VOICEPRINT);
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }));

    EXPECT_TRUE(closed);
    EXPECT_FALSE(enabledBeforeEnd) << "the window took input while the run was not over";
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(frame->m_btnVoiceprint->IsEnabled());
    EXPECT_EQ(LogTexts().back(), "finish voiceprint calculation.");
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 2);
    EXPECT_TRUE(PlayedExactly(audio.Played(),
                              Samples(samples.begin(), samples.begin() + frame->m_workPara->m_spanLen)));
    koevra_test::Pump();
    EXPECT_EQ(ProgressDialogs(), 0);
}

// The user closes the finished dialog and the worker's end arrives in the
// same round of events, the close first: the dialog's wait ends once, and the
// run ends as usual.
TEST_F(VoiceprintTest, AnEndArrivingWithTheCloseOfTheFinishedDialogEndsTheRunOnce)
{
    const Samples samples = VoicedSamples(9217, 8000);
    LoadMono(8000, samples);
    ProgressRecorder progress;
    progress.beforeHandler = [&](int value) {
        if (value != 100)
            return;
        wxTheApp->CallAfter([&] {
            wxWindow* close = frame->m_dlgProgress->FindWindow(wxID_CANCEL);
            wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
            press.SetEventObject(close);
            close->ProcessWindowEvent(press);
        });
        // The end is queued behind the close before the dialog's wait begins.
        while (frame->m_worker->IsRunning())
            wxMilliSleep(5);
    };

    Click(ID_VOICEPRINT);
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }));

    EXPECT_EQ(LogTexts().back(), "finish voiceprint calculation.");
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 2);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(PlayedExactly(audio.Played(),
                              Samples(samples.begin(), samples.begin() + frame->m_workPara->m_spanLen)));
    koevra_test::Pump();
    EXPECT_EQ(ProgressDialogs(), 0);
}

TEST_F(VoiceprintTest, ASelectionIsAnalysedAndPlayedAlone)
{
    constexpr int kRate = 11025;
    const Samples samples = VoicedSamples(40000, kRate);
    LoadMono(kRate, samples);
    frame->m_canvasPanelUp->m_playStart = 3000;
    frame->m_canvasPanelUp->m_playLength = 15000;
    ProgressRecorder progress;

    Click(ID_VOICEPRINT);
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }));

    const CWorkMemory& work = *frame->m_workPara;
    EXPECT_EQ(frame->m_wavePara->m_analysisOffset, 3000);
    ASSERT_EQ(work.m_frameCount, (15000 - 4097) / 512);
    EXPECT_EQ(progress.values.size(), static_cast<std::size_t>(work.m_frameCount) + 1);
    const auto alone = ComputedAlone(samples, 3000, 15000);
    EXPECT_TRUE(std::equal(alone->m_restDb.get(), alone->m_restDb.get() + work.m_frameCount * kBins,
                           work.m_restDb.get()));
    EXPECT_EQ(frame->m_canvasPanel->m_vpFrames, work.m_frameCount);
    EXPECT_TRUE(PlayedExactly(audio.Played(),
                              Samples(samples.begin() + 3000, samples.begin() + 3000 + work.m_spanLen)));
}

TEST_F(VoiceprintTest, ACancelFlagLeftFromBeforeIsClearedFirst)
{
    LoadMono(8000, VoicedSamples(9217, 8000));
    frame->m_calcCancel = true;
    ProgressRecorder progress;

    Click(ID_VOICEPRINT);
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }));

    EXPECT_EQ(progress.values.size(), 11u);
    EXPECT_EQ(LogTexts().back(), "finish voiceprint calculation.");
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 2);
}

// Threads of this process that carry no name of their own: the main thread
// and the threads it started without naming them, as the worker is.
int UnnamedThreads()
{
    const auto nameOf = [](const std::filesystem::path& task) {
        std::ifstream in(task / "comm");
        std::string name;
        std::getline(in, name);
        return name;
    };
    const std::string mainName = nameOf("/proc/self/task/" + std::to_string(::getpid()));
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        count += nameOf(task.path()) == mainName;
    return count;
}

// The worker reads and writes the frame's sound data and work memory: a window
// closed during a run stops it and waits for it before they go, so nothing of
// the worker is left once the window is.
TEST_F(VoiceprintTest, ClosingTheWindowDuringARunEndsTheWorkerWithIt)
{
    LoadMono(44100, RampSamples(kMaxSamples)); // 929 frames
    const int before = UnnamedThreads();
    // The worker waits at its first look at the cancel flag while the test
    // holds it, so the run is under way however fast its frames go; let go,
    // it still pauses before it ends, while the window is already closing.
    frame->m_csCalcCancel.Enter();
    Click(ID_VOICEPRINT);
    EXPECT_TRUE(koevra_test::PumpUntil([&] { return UnnamedThreads() == before + 1; }));
    frame->m_csCalcCancel.Leave();

    const wxWeakRef<wxFrame> window(frame);
    frame->Destroy();
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return !window; }));
    frame = nullptr; // nothing left for the fixture to destroy

    // A joined thread leaves the process's list a moment after its join.
    EXPECT_TRUE(koevra_test::PumpUntil([&] { return UnnamedThreads() == before; }));
}

TEST_F(VoiceprintTest, WithoutASoundTheCommandDoesNothing)
{
    Click(ID_VOICEPRINT);
    koevra_test::Pump();

    EXPECT_EQ(frame->m_dlgProgress, nullptr);
    EXPECT_TRUE(LogTexts().empty());
}

TEST_F(VoiceprintTest, ARunOnTheEmptyWorkMemoryEndsAtOnceAndShowsNothing)
{
    ProgressRecorder progress;
    const wxImage before = koevra_test::CanvasImage(*frame->m_canvasPanel);

    frame->StartVoiceprintCalc();
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }));

    EXPECT_EQ(progress.values, std::vector<int>{-1});
    EXPECT_EQ(LogTexts(), std::vector<wxString>{"start voiceprint calculation."});
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 0);
    EXPECT_EQ(frame->m_canvasPanel->m_vpData, nullptr);
    EXPECT_FALSE(frame->Feeds().VoiceprintReady());
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), before));
    koevra_test::Pump();
    EXPECT_EQ(ProgressDialogs(), 0);
}

// Cancel pressed while frame i is computed: each thread of the run completes
// the frame it is in and none starts another, so no frame after i starts.
// The test holds the cancel lock from the press on, so no thread can look
// past the frame it is in until the press counts.
class CancelTest : public CommandTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(CancelTest, TheWorkerCompletesItsFrameAndStartsNoOther)
{
    const int pressAt = GetParam();
    const Samples samples = RampSamples(kMaxSamples);
    LoadMono(44100, samples);
    CWorkMemory& work = *frame->m_workPara;
    const int frames = work.m_frameCount;
    ASSERT_EQ(frames, 929);
    for (double* matrix :
         {work.m_stdPower.get(), work.m_restPower.get(), work.m_stdDb.get(), work.m_restDb.get()})
        std::fill(matrix, matrix + frames * kBins, kUnwritten);
    const wxImage before = koevra_test::CanvasImage(*frame->m_canvasPanel);
    const std::size_t logged = LogTexts().size();
    // Several threads, each of which must finish the frame it computes and
    // take no other. (The analysis tests cancel runs of many more; here every
    // thread beyond the cores would only take the processor from the
    // window's events, which the test waits for.)
    frame->m_calcThreads = 3;
    const int threadsBefore = UnnamedThreads();

    ProgressRecorder progress;
    bool pressed = false;
    std::atomic<int> handled{0};
    progress.beforeHandler = [&](int value) {
        ++handled;
        const int frameIndex = static_cast<int>(progress.values.size()) - 1;
        if (value == -1 || pressed || frameIndex != pressAt)
            return;
        frame->m_csCalcCancel.Enter();
        wxWindow* cancel = frame->m_dlgProgress->FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
        press.SetEventObject(cancel);
        cancel->ProcessWindowEvent(press);
        pressed = true;
    };

    // The worker waits at its first look at the flag until the dialog is up;
    // after that a thread of the test holds the flag's lock nearly all the
    // time, so the worker, which looks at the flag after every frame, goes on
    // a few frames at a time and cannot finish the whole run, a few
    // milliseconds of work, before the events of its first frames are
    // handled, however busy the machine. The lock is left free for a moment
    // only until the press, and only once the events of the frames done in
    // the moment before have been handled (or the worker missed it), so the
    // worker reaches the frame of the press however long it waits for the
    // processor, and goes no further than a moment's frames beyond it.
    frame->m_csCalcCancel.Enter();
    Click(ID_VOICEPRINT);
    koevra_test::Pump(std::chrono::milliseconds(100));
    const bool waited = progress.values.empty();
    std::atomic<bool> held{true};
    std::thread throttle([&] {
        int seenAtGap = -1;
        auto gapAt = std::chrono::steady_clock::now();
        while (held) {
            {
                const wxCriticalSectionLocker lock(frame->m_csCalcCancel);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            const int seen = handled;
            const auto now = std::chrono::steady_clock::now();
            const bool stalled = now - gapAt > std::chrono::milliseconds(50);
            if (seen <= pressAt && (seen > seenAtGap || stalled)) {
                seenAtGap = seen;
                gapAt = now;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
    });
    frame->m_csCalcCancel.Leave();
    EXPECT_TRUE(waited) << "the worker went on before its first look at the flag";
    const bool counted = koevra_test::PumpUntil([&] { return pressed && frame->m_calcCancel; });
    if (pressed)
        frame->m_csCalcCancel.Leave();
    held = false;
    throttle.join();
    ASSERT_TRUE(counted) << "the press was never taken as a cancel";
    ASSERT_TRUE(koevra_test::PumpUntil([&] { return RunEnded(*frame, progress); }));

    // A joined thread leaves the process's list a moment after its join; a
    // thread of the desktop libraries may have ended meanwhile too.
    EXPECT_TRUE(koevra_test::PumpUntil([&] { return UnnamedThreads() <= threadsBefore; }))
        << "a thread of the run outlived it";

    // The frames posted are exactly the frames computed, and the run stopped early.
    const int last = static_cast<int>(progress.values.size()) - 2;
    EXPECT_GE(last, pressAt);
    EXPECT_LT(last, frames - 1);
    for (int i = 0; i <= last; ++i)
        EXPECT_EQ(progress.values[static_cast<std::size_t>(i)], ProgressOf(i, frames)) << i;
    for (int i = 0; i < frames; ++i) {
        const double* stdRow = work.m_stdPower.get() + i * kBins;
        const double* restRow = work.m_restPower.get() + i * kBins;
        const auto unwritten = [](double v) { return v == kUnwritten; };
        if (i <= last) {
            EXPECT_TRUE(std::none_of(stdRow, stdRow + kBins, unwritten)) << "frame " << i << " is incomplete";
            EXPECT_TRUE(std::none_of(restRow, restRow + kBins, unwritten)) << "frame " << i << " is incomplete";
        } else {
            ASSERT_TRUE(std::all_of(stdRow, stdRow + kBins, unwritten)) << "frame " << i << " was started";
            ASSERT_TRUE(std::all_of(restRow, restRow + kBins, unwritten)) << "frame " << i << " was started";
        }
    }
    // No levels are made of a cancelled run.
    for (const double* levels : {work.m_stdDb.get(), work.m_restDb.get()})
        EXPECT_TRUE(std::all_of(levels, levels + frames * kBins, [](double v) { return v == kUnwritten; }));

    const std::vector<wxString> texts = LogTexts();
    EXPECT_EQ(std::vector<wxString>(texts.begin() + static_cast<std::ptrdiff_t>(logged), texts.end()),
              (std::vector<wxString>{"start voiceprint calculation.", "stop voiceprint calculation."}));
    EXPECT_EQ(frame->m_canvasPanel->m_contentKind, 1);
    EXPECT_TRUE(SameImage(koevra_test::CanvasImage(*frame->m_canvasPanel), before));
    EXPECT_FALSE(frame->Feeds().VoiceprintReady());
    EXPECT_FALSE(frame->m_refreshTimer->IsRunning());
    EXPECT_TRUE(PlayedStream(audio.Played()).OnlySilenceLeft()) << "a cancelled run plays nothing";
    EXPECT_TRUE(frame->IsEnabled());
    koevra_test::Pump();
    EXPECT_EQ(ProgressDialogs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, CancelTest, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "AtFrame" + std::to_string(info.param);
                         });

} // namespace
} // namespace app_test
