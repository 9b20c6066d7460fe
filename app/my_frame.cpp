#include "my_frame.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/sound.h>
#include <wx/statbox.h>

#include "analysis_log.h"
#include "canvas_panel.h"
#include "canvas_style.h"
#include "ids.h"
#include "mm_board_file.h"
#include "open_sound_file.h"
#include "panel_feeds.h"
#include "voiceprint.h"
#include "wav_para.h"
#include "window/font_fit.h"
#include "window/lbox_logger.h"
#include "window/window_icon.h"
#include "work_memory.h"
#include "worker_thread.h"

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_BUTTON(wxID_EXIT, MyFrame::OnQuit)
    EVT_BUTTON(wxID_ABOUT, MyFrame::OnAbout)
    EVT_BUTTON(ID_REC, MyFrame::OnRec)
    EVT_BUTTON(ID_VOICEPRINT, MyFrame::OnVoiceprint)
    EVT_BUTTON(ID_SAVE, MyFrame::OnSave)
    EVT_BUTTON(ID_REDRAW, MyFrame::OnRedraw)
    EVT_BUTTON(ID_PLAY, MyFrame::OnPlay)
    EVT_BUTTON(ID_STOP, MyFrame::OnStop)
    EVT_BUTTON(ID_READ, MyFrame::OnRead)
    EVT_MENU(EVT_CALC_PROGRESS, MyFrame::OnCalcProgress)
    EVT_TIMER(ID_TIMER_REC, MyFrame::OnRecTimer)
    EVT_TIMER(ID_TIMER_PLAY, MyFrame::OnPlayTimer)
wxEND_EVENT_TABLE()

namespace {

// One row of the operation column: the control, its minimum height, and the
// empty space left below it.
struct OperationRow
{
    wxWindow* control;
    int minHeight;
    int spacerAfter;
};

} // namespace

MyFrame::MyFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame"),
      m_panel(nullptr), m_sizerFrame(nullptr), m_btnRec(nullptr), m_btnVoiceprint(nullptr),
      m_btnSave(nullptr), m_btnAbout(nullptr), m_btnQuit(nullptr), m_btnRedraw(nullptr),
      m_btnPlay(nullptr), m_btnStop(nullptr), m_btnRead(nullptr), m_choice(nullptr),
      m_canvasPanelUp(nullptr), m_canvasPanel(nullptr), m_lboxLog(nullptr), m_dlgProgress(nullptr),
      m_calcCancel(false), m_spanOffset(0), m_playRemainMs(0), m_playPos(0),
      m_playStep(0), m_calcThreads(voiceprintThreads())
{
    SetIcons(KoevraIcons());

    m_refreshTimer4Rec = std::make_unique<wxTimer>(this, ID_TIMER_REC);
    m_refreshTimer = std::make_unique<wxTimer>(this, ID_TIMER_PLAY);
    m_wavePara = std::make_unique<CWavPara>();
    m_workPara = std::make_unique<CWorkMemory>();
    m_openSound = std::make_unique<OpenSoundFile>();

    m_sizerFrame = new wxBoxSizer(wxHORIZONTAL);
    m_sizerFrame->SetMinSize(800, 480);
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxTAB_TRAVERSAL | wxNO_BORDER, "panel");

    auto* boxOpe = new wxStaticBox(m_panel, wxID_ANY, wxString::FromUTF8("&操作"), wxDefaultPosition,
                                   wxDefaultSize, 0, "groupBox");
    auto* sizerOpe = new wxStaticBoxSizer(boxOpe, wxVERTICAL);
    CreateOperationControls(m_panel, sizerOpe);

    auto* boxGraph = new wxStaticBox(m_panel, wxID_ANY, wxString::FromUTF8("&声紋"),
                                     wxDefaultPosition, wxDefaultSize, 0, "groupBox");
    auto* sizerGraph = new wxStaticBoxSizer(boxGraph, wxVERTICAL);
    CreateGraphControls(m_panel, sizerGraph);

    m_logTarget = std::make_unique<LboxLogger>(m_lboxLog);
    wxLog::SetActiveTarget(m_logTarget.get());
    setAnalysisLogSink([](const std::string& text) { wxLogMessage("%s", wxString::FromUTF8(text)); });

    m_sizerFrame->Add(sizerOpe, 0, wxEXPAND, 0);
    m_sizerFrame->Add(sizerGraph, 1, wxEXPAND, 0);
    m_sizerFrame->Layout();
    m_panel->SetSizer(m_sizerFrame);

    // The status bar takes its height from the client area, so it is in place
    // before the frame is fitted: otherwise it would eat into the 800 x 480.
    CreateStatusBar(2, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    SetStatusText("Koevra", 0);
    m_sizerFrame->Fit(this);
    m_sizerFrame->SetSizeHints(this);

    InstallKeyCommands();
    InstallDropTarget();
}

void MyFrame::CreateOperationControls(wxPanel* parent, wxSizer* sizerOpe)
{
    const auto button = [parent](int id, const char* label) {
        return new wxButton(parent, id, wxString::FromUTF8(label), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    };
    const wxString lengths[] = {"   2 [sec]  ", "   3 [sec]  ", "   5 [sec]  ", "  10 [sec]  "};

    m_btnRec = button(ID_REC, "&録音");
    m_choice = new wxChoice(parent, ID_CHOICE_REC_LEN, wxDefaultPosition, wxSize(110, -1),
                            WXSIZEOF(lengths), lengths, 0, wxDefaultValidator, "choice");
    m_choice->SetSelection(1);
    m_btnVoiceprint = button(ID_VOICEPRINT, "&声紋");
    m_btnSave = button(ID_SAVE, "&保存");
    m_btnRead = button(ID_READ, "&読込");
    m_btnPlay = button(ID_PLAY, "&再生");
    m_btnStop = button(ID_STOP, "&停止");
    m_btnRedraw = button(ID_REDRAW, "&再描画");
    m_btnAbout = button(wxID_ABOUT, "&バージョン");
    m_btnQuit = button(wxID_EXIT, "&終了");

    // The choice keeps the width it was created with; every button gets the
    // column's width and its own height; a larger font enlarges them.
    const OperationRow rows[] = {
        {m_btnRec, 60, 1},   {m_choice, 0, 1},   {m_btnVoiceprint, 60, 1}, {m_btnSave, 60, 5},
        {m_btnRead, 30, 1},  {m_btnPlay, 30, 1}, {m_btnStop, 30, 1},       {m_btnRedraw, 30, 1},
        {m_btnAbout, 30, 1}, {m_btnQuit, 30, 1},
    };
    for (const OperationRow& row : rows) {
        const wxSize designed = row.control == m_choice ? wxSize(110, -1) : wxSize(120, row.minHeight);
        row.control->SetMinSize(FitToFont(*row.control, designed));
        sizerOpe->Add(row.control, 0, wxEXPAND, 0);
        sizerOpe->Add(0, row.spacerAfter, 0, wxEXPAND, 0);
    }
}

void MyFrame::CreateGraphControls(wxPanel* parent, wxSizer* sizerGraph)
{
    m_canvasPanelUp = new myCanvasPanel(parent, this);
    m_canvasPanelUp->SetMinSize(wxSize(680, 80));
    m_canvasPanel = new myCanvasPanel(parent, this);
    sizerGraph->Add(m_canvasPanelUp, 0, wxEXPAND, 0);
    sizerGraph->Add(m_canvasPanel, 1, wxEXPAND, 0);
    m_feeds = std::make_unique<PanelFeeds>(*m_canvasPanelUp, *m_canvasPanel);

    m_lboxLog = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                              wxDefaultValidator, "listBox");
    // Two lines of the log at any font size.
    m_lboxLog->SetMinSize(FitToFont(*m_lboxLog, wxSize(680, 50)));
    sizerGraph->Add(m_lboxLog, 0, wxEXPAND, 0);
}

MyFrame::~MyFrame()
{
    // Timers first, so no tick arrives into a half-destroyed frame; then hand
    // the log back before the list box goes away with the child windows.
    m_refreshTimer->Stop();
    m_refreshTimer4Rec->Stop();
    // A calculation still running reads and writes this frame's sound data and
    // work memory: it is stopped and waited for before they go.
    if (m_worker) {
        RequestCalcCancel();
        JoinWorker();
    }
    m_logTarget.reset();
}

// The window goes at the next idle time, and the events of a calculation
// still under way are handled until then: its last progress would put the
// dialog into its finished state, whose modal wait the window's deletion
// would then happen inside. So the calculation is stopped and waited for, and
// its dialog closed, now; a dialog already in that wait is ended and goes
// with the window.
bool MyFrame::Destroy()
{
    if (m_worker) {
        RequestCalcCancel();
        JoinWorker();
    }
    if (m_dlgProgress != nullptr) {
        if (m_calcRun.updating) {
            if (m_dlgProgress->IsModal())
                m_dlgProgress->EndModal(wxID_CANCEL);
        } else {
            m_dlgProgress->Destroy();
            m_dlgProgress = nullptr;
        }
    }
    return wxFrame::Destroy();
}

void MyFrame::InitAfterShow()
{
    EnableControls(true);
    m_canvasPanelUp->m_mouseEnabled = true;
    m_canvasPanelUp->ClearCanvas();
    m_canvasPanel->m_mouseEnabled = true;
    m_canvasPanel->m_isVoiceprintPanel = 1;
    m_canvasPanel->ClearCanvas();
    PreloadLabelFont(GetContentScaleFactor());
    // The window's first repaint as a whole costs the display server several
    // times what a later one does (its first buffers of the window's size):
    // made just after the window first appears, while nobody waits for it,
    // instead of in the first command that repaints everything.
    m_canvasPanel->Bind(wxEVT_PAINT, &MyFrame::OnFirstPaint, this);
}

void MyFrame::OnFirstPaint(wxPaintEvent& event)
{
    event.Skip();
    m_canvasPanel->Unbind(wxEVT_PAINT, &MyFrame::OnFirstPaint, this);
    CallAfter([this] {
        Refresh();
        Update();
    });
}

void MyFrame::EnableControls(bool enable)
{
    wxWindow* const controls[] = {m_btnRec,  m_choice,  m_btnAbout, m_btnQuit,   m_btnPlay,
                                  m_btnStop, m_btnRead, m_btnRedraw, m_btnVoiceprint, m_btnSave};
    for (wxWindow* control : controls)
        control->Enable(enable);
}
