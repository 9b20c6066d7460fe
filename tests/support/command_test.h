#ifndef KOEVRA_TESTS_SUPPORT_COMMAND_TEST_H
#define KOEVRA_TESTS_SUPPORT_COMMAND_TEST_H

// What the tests of the frame's commands share: WAV files written for the
// read command, the file dialog answered with a path, the sound output
// captured through SDL's disk driver, the voiceprint run driven to its end,
// the worker's progress events recorded, and a stand-alone panel to draw the
// expected pictures with.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/testing.h>

#include "disk_audio.h"
#include "gui_test.h"
#include "image_check.h"
#include "played_stream.h"
#include "signals.h"
#include "temp_files.h"
#include "wav_bytes.h"

class myCanvasPanel;
class wxFrame;

// Readable failure messages for log texts.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str() << '"';
}

namespace koevra_test {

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
// as fast as it can (the whole sound at once); fast output nearly as fast,
// without flooding the file with silence while the output rests; real-time
// output at the sound's rate, so a sound can be stopped or restarted while
// it plays.
class DiskAudioOutput
{
public:
    using Pace = koevra_test::Pace;

    explicit DiskAudioOutput(Pace pace);
    ~DiskAudioOutput();
    DiskAudioOutput(const DiskAudioOutput&) = delete;
    DiskAudioOutput& operator=(const DiskAudioOutput&) = delete;

    // Every sample the output received so far. Waits until nothing is left
    // to play, then closes the output so that all of it is in the file; the
    // next sound opens the output afresh.
    Samples Played();
    // The file the output writes into.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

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

// A shown main window whose sound output goes to a disk file, with WAV files
// of its own in a private folder that it reads through the read command or
// loads directly.
class CommandTest : public FrameTest
{
protected:
    explicit CommandTest(DiskAudioOutput::Pace pace = DiskAudioOutput::Pace::Fast);
    void SetUp() override;
    void TearDown() override;

    // Writes a file of this test and returns its path.
    std::string WriteFile(const std::string& name, const Bytes& bytes);
    std::string WriteMono(const std::string& name, std::uint32_t rate, const Samples& samples);
    // Writes a mono WAV file stating the given rate and returns its path.
    wxString WriteWav(const std::string& name, const Samples& samples, int rate);
    // Runs the read command, answering its dialog with the path.
    void Read(const std::string& path);
    // Reads a mono file of these samples; it must load.
    void LoadMono(std::uint32_t rate, const Samples& samples);
    // Writes the samples as a mono WAV file and loads it into the frame the
    // way the read command loads a file, without the dialog.
    void Load(const Samples& samples, int rate);
    // Presses the play button and captures what it played.
    Samples PlayAndCapture();

    // Runs the voiceprint command to its end and stops the playback it
    // starts; false when no run started or it did not finish.
    bool RunVoiceprint();

    // Real key presses, with no click before them, run their commands: play,
    // stop, read (answered with a file of this test) and, last, quit, which
    // closes the window. A sound must be loaded.
    void ExpectKeysWork();

    // Empties the log list, so a test sees only what its own steps log.
    void ClearLog();
    // The lines a real press of the key logged.
    std::vector<wxString> LinesOf(int key);
    bool WasLogged(const wxString& text) const;

    DiskAudioOutput audio;
    // The folder of this test's files, removed with them.
    std::filesystem::path m_dir;

private:
    // The read command's dialog makes the chosen file's folder the working
    // directory: the next test must not start in a folder that was removed.
    std::filesystem::path m_workingDir;
};

} // namespace koevra_test

#endif
