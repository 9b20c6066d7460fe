#ifndef KOEVRA_TESTS_APP_COMMAND_TEST_SUPPORT_H
#define KOEVRA_TESTS_APP_COMMAND_TEST_SUPPORT_H

// What the tests of the frame's commands share: WAV files written for the
// read command, the file dialog answered with a path, the sound output
// captured through SDL's disk driver, the worker's progress events recorded,
// and a stand-alone panel to draw the expected pictures with.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/testing.h>

#include "audio_test_support.h"
#include "gui_test.h"

class myCanvasPanel;
class wxFrame;

namespace app_test {

using Samples = std::vector<std::int16_t>;

// Samples that are never 0, so what was played stands out from the silence
// around it, and whose value at 0 never comes back within 30000 samples, so a
// restarted stretch cannot be mistaken for the continuation of the first.
Samples RampSamples(int count);

// A voiced, speech-like sound: a 120 Hz glottal tone with decaying harmonics
// under two formant-like peaks, swelling and fading; never 0.
Samples VoicedSamples(int count, int rate);

// A 16-bit PCM WAV file with the given channels and rate; the samples are
// interleaved frames (count = frames × channels).
audio_test::Bytes WavFile(std::uint32_t rate, std::uint16_t channels, const Samples& samples);

// Answers the file-open dialog: the toolkit's dialog on GTK takes its path
// from the chooser widget, so the path is set on the dialog and waited for
// before the dialog is accepted. Records how the dialog was made.
class ExpectOpenFile : public wxExpectModal<wxFileDialog>
{
public:
    struct Seen
    {
        wxString message;
        wxString wildcard;
        long style = 0;
        wxWindow* parent = nullptr;
    };

    explicit ExpectOpenFile(const wxString& path, Seen* seen = nullptr);

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    Seen* m_seen;
};

// Captures what the program plays: SDL's disk driver writes every byte the
// sound output receives into a file of this test. Instant output writes
// as fast as it can (the whole sound at once); real-time output at the
// sound's rate, so a sound can be stopped or restarted while it plays.
class DiskAudioOutput
{
public:
    enum class Pace { Instant, RealTime };

    explicit DiskAudioOutput(Pace pace);
    ~DiskAudioOutput();
    DiskAudioOutput(const DiskAudioOutput&) = delete;
    DiskAudioOutput& operator=(const DiskAudioOutput&) = delete;

    // Every sample the output received so far. Waits until nothing is left
    // to play, then closes the output so that all of it is in the file; the
    // next sound opens the output afresh.
    Samples Played();

private:
    std::string m_path;
};

// Reads a played stream: runs of sound between stretches of silence.
class PlayedStream
{
public:
    explicit PlayedStream(Samples samples) : m_samples(std::move(samples)) {}

    void SkipSilence();
    // How many of the expected samples follow, counted from their start.
    std::size_t MatchPrefix(const Samples& expected);
    bool OnlySilenceLeft();

private:
    Samples m_samples;
    std::size_t m_at = 0;
};

// The played stream holds exactly the expected samples once, between silence.
::testing::AssertionResult PlayedExactly(const Samples& played, const Samples& expected);

// Records the worker's progress events (id 5025) in the order the frame
// handles them; the hook runs just before the frame's handler.
class ProgressRecorder : public wxEventFilter
{
public:
    ProgressRecorder();
    ~ProgressRecorder() override;
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    int FilterEvent(wxEvent& event) override;

    std::vector<int> values;
    std::function<void(int)> beforeHandler;
};

// A drawing panel alone in a frame of its own, at a given client size: the
// reference the frame's panels are compared with.
class ReferencePanel
{
public:
    explicit ReferencePanel(const wxSize& clientSize);
    ~ReferencePanel();
    ReferencePanel(const ReferencePanel&) = delete;
    ReferencePanel& operator=(const ReferencePanel&) = delete;

    myCanvasPanel& panel() { return *m_panel; }
    wxImage Image() const;

private:
    wxFrame* m_frame;
    myCanvasPanel* m_panel;
};

// Same size and the same pixels; names the first pixels that differ.
::testing::AssertionResult SameImage(const wxImage& actual, const wxImage& expected);

// A shown main window whose sound output goes to a disk file, with WAV files
// of its own that it reads through the read command.
class CommandTest : public koevra_test::FrameTest
{
protected:
    explicit CommandTest(DiskAudioOutput::Pace pace = DiskAudioOutput::Pace::Instant);
    void TearDown() override;

    // Writes a file of this test and returns its path.
    std::string WriteFile(const std::string& name, const audio_test::Bytes& bytes);
    std::string WriteMono(const std::string& name, std::uint32_t rate, const Samples& samples);
    // Runs the read command, answering its dialog with the path.
    void Read(const std::string& path);
    // Reads a mono file of these samples; it must load.
    void LoadMono(std::uint32_t rate, const Samples& samples);
    // Presses the play button and captures what it played.
    Samples PlayAndCapture();

    DiskAudioOutput audio;

private:
    std::vector<std::string> m_files;
};

} // namespace app_test

#endif
