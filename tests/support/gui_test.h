#ifndef KOEVRA_TESTS_GUI_TEST_H
#define KOEVRA_TESTS_GUI_TEST_H

#include <chrono>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/string.h>

class MyFrame;
class myCanvasPanel;

namespace koevra_test {

// Runs the toolkit's pending events for about the given time.
void Pump(std::chrono::milliseconds duration = std::chrono::milliseconds(50));

// Runs the toolkit's events until the condition holds; false when the deadline
// passed first.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// The panel's off-screen bitmap as an image (what its next paint will show).
wxImage CanvasImage(const myCanvasPanel& panel);

// While it exists, refuses every modal dialog but the progress dialog of a
// calculation, as if its Cancel had been pressed, and counts them.
class RefuseDialogs : public wxModalDialogHook
{
public:
    RefuseDialogs() { Register(); }
    ~RefuseDialogs() override { Unregister(); }
    RefuseDialogs(const RefuseDialogs&) = delete;
    RefuseDialogs& operator=(const RefuseDialogs&) = delete;

    int refused = 0;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

// A real main window, shown and initialised as the program does at start-up,
// destroyed again after each test.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Every line of the log list, oldest first.
    std::vector<wxString> LogLines() const;
    // The texts of the log lines without their time stamps.
    std::vector<wxString> LogTexts() const;
    // Presses a button of the frame the way a click does.
    void Click(int id);
    // Types a key, with modifiers (wxMOD_SHIFT, wxMOD_CONTROL), into the
    // frame through the display as the keyboard does, and lets the frame
    // handle it.
    void PressKey(int key, int modifiers = 0);
    // Drops files on the frame as a file manager does; what the frame's
    // drop target answers.
    bool DropFiles(const std::vector<wxString>& paths);

    MyFrame* frame = nullptr;
};

} // namespace koevra_test

#endif
