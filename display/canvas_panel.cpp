/*
 * Keeps the off-screen bitmap in step with the window: it is built at the client size and content
 * scale factor, replaced when either changes, and copied to the window on paint. The recorded
 * canvas width and height are the logical size from which the plot area is derived, so they have
 * to change along with the bitmap. AdjustBitmapSize or ClearCanvas comes before any plot is drawn,
 * since both leave a bitmap that exists and fits. Menu commands pass through the event table to
 * the listener.
 */
#include "canvas_panel.h"

#include <wx/dcclient.h>

#include <algorithm>

#include "canvas_style.h"
#include "change_range_listener.h"
#include "input/context_menu.h"
#include "plot/canvas_dc.h"
#include "plot/plot_area.h"

using Listener = IProcChangeRangeListener;

// Each menu entry instantiates OnMenu with one listener operation, so a further command needs an
// entry here and an operation on the listener, but no handler of its own.
wxBEGIN_EVENT_TABLE(myCanvasPanel, wxPanel)
    EVT_PAINT(myCanvasPanel::OnPaint)
    EVT_MOUSE_EVENTS(myCanvasPanel::OnMouse)
    EVT_MENU(ID_MENU_PLAY, myCanvasPanel::OnMenu<&Listener::ProcPlay>)
    EVT_MENU(ID_MENU_STOP, myCanvasPanel::OnMenu<&Listener::ProcStop>)
    EVT_MENU(ID_MENU_REDRAW, myCanvasPanel::OnMenu<&Listener::ProcRedraw>)
    EVT_MENU(ID_MENU_VOICEPRINT, myCanvasPanel::OnMenu<&Listener::ProcVoiceprint>)
    EVT_MENU(ID_MENU_FREQ_UPPER_UP, myCanvasPanel::OnMenu<&Listener::ProcFreqUpperUp>)
    EVT_MENU(ID_MENU_FREQ_UPPER_DOWN, myCanvasPanel::OnMenu<&Listener::ProcFreqUpperDown>)
    EVT_MENU(ID_MENU_FREQ_LOWER_UP, myCanvasPanel::OnMenu<&Listener::ProcFreqLowerUp>)
    EVT_MENU(ID_MENU_FREQ_LOWER_DOWN, myCanvasPanel::OnMenu<&Listener::ProcFreqLowerDown>)
    EVT_MENU(ID_MENU_FREQ_RANGE_RESET, myCanvasPanel::OnMenu<&Listener::ProcFreqRangeReset>)
    EVT_MENU(ID_MENU_POWER_UPPER_UP, myCanvasPanel::OnMenu<&Listener::ProcPowerUpperUp>)
    EVT_MENU(ID_MENU_POWER_UPPER_DOWN, myCanvasPanel::OnMenu<&Listener::ProcPowerUpperDown>)
    EVT_MENU(ID_MENU_POWER_LOWER_UP, myCanvasPanel::OnMenu<&Listener::ProcPowerLowerUp>)
    EVT_MENU(ID_MENU_POWER_LOWER_DOWN, myCanvasPanel::OnMenu<&Listener::ProcPowerLowerDown>)
    EVT_MENU(ID_MENU_POWER_RANGE_RESET, myCanvasPanel::OnMenu<&Listener::ProcPowerRangeReset>)
    EVT_MENU(ID_MENU_SENSITIVITY_UP, myCanvasPanel::OnMenu<&Listener::ProcSensitivityUp>)
    EVT_MENU(ID_MENU_SENSITIVITY_DOWN, myCanvasPanel::OnMenu<&Listener::ProcSensitivityDown>)
    EVT_MENU(ID_MENU_SENSITIVITY_RESET, myCanvasPanel::OnMenu<&Listener::ProcSensitivityReset>)
    EVT_MENU(ID_MENU_SHOW_STANDARD, myCanvasPanel::OnMenu<&Listener::ProcShowStandard>)
    EVT_MENU(ID_MENU_SHOW_RESTORED, myCanvasPanel::OnMenu<&Listener::ProcShowRestored>)
    EVT_MENU(ID_MENU_SET_RANGE, myCanvasPanel::OnMenu<&Listener::ProcSetRange>)
    EVT_MENU(ID_MENU_RESET_RANGE, myCanvasPanel::OnMenu<&Listener::ProcResetRange>)
    EVT_MENU(ID_MENU_PITCH, myCanvasPanel::OnMenu<&Listener::ProcPitch>)
    EVT_MENU(ID_MENU_SAVE_PICTURE, myCanvasPanel::OnMenu<&Listener::ProcSavePicture>)
    EVT_MENU(ID_MENU_COPY_PICTURE, myCanvasPanel::OnMenu<&Listener::ProcCopyPicture>)
    EVT_MENU(ID_MENU_SAVE_PITCH, myCanvasPanel::OnMenu<&Listener::ProcSavePitch>)
wxEND_EVENT_TABLE()

myCanvasPanel::myCanvasPanel(wxWindow* parent, IProcChangeRangeListener* listener)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      m_owner(parent), m_canvasWidth(0), m_canvasHeight(0),
      m_powerOnHarmonicsData(nullptr), m_totalPowerData(nullptr), m_powerOnPitchData(nullptr),
      m_pitchHzData(nullptr), m_pitchCount(0), m_pitchTop(0.0), m_pitchBottom(0.0),
      m_waveData(nullptr), m_waveCount(0), m_waveMax(0.0), m_waveMin(0.0),
      m_spectrumData(nullptr), m_spectrumBins(0), m_freqHigh(0), m_freqLow(0),
      m_powerHigh(0.0), m_powerLow(0.0), m_vpData(nullptr), m_vpFrames(0), m_vpBins(0),
      m_sampleRate(0), m_frameShift(0), m_contentKind(kContentWave), m_isVoiceprintPanel(0), m_waveEmpty(1),
      m_displayMode(kShowRestored), m_mouseEnabled(false), m_dragState(kDragNone), m_dragStartX(0), m_dragStartY(0),
      m_dragEndX(0), m_dragEndY(0), m_playStart(0), m_playLength(0), m_markCanvasWidth(0),
      m_markX(0), m_markWidth(0), m_lineX(0), m_lineWidth(0), m_ChangeRangeListener(listener),
      m_overlayShown(false)
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
}

std::unique_ptr<wxBitmap> myCanvasPanel::NewScaledBitmap(int width, int height) const
{
    return NewScaledBitmap(width, height, GetContentScaleFactor());
}

// The size is logical: 300 by 200 at scale 2 gives 600 by 400 device pixels.
std::unique_ptr<wxBitmap> myCanvasPanel::NewScaledBitmap(int width, int height, double scale)
{
    auto bitmap = std::make_unique<wxBitmap>();
    // A zero-sized bitmap is invalid; a panel not laid out yet still gets one pixel.
    bitmap->CreateWithDIPSize(wxSize(std::max(width, 1), std::max(height, 1)), scale);
    return bitmap;
}

void myCanvasPanel::ReplaceBitmap(const wxImage& image)
{
    // Read before the old bitmap is destroyed, so one must exist. A bitmap made from an image
    // starts at scale 1; unless the scale is put back, 600 device columns would count as 600
    // logical ones instead of 300.
    const double scale = m_camvasBitmap->GetScaleFactor();
    m_camvasBitmap = std::make_unique<wxBitmap>(image);
    m_camvasBitmap->SetScaleFactor(scale);
}

// Leaves the recorded canvas size alone; both callers set it themselves.
void myCanvasPanel::NewWhiteBitmap(int width, int height)
{
    // The pixels a play-position line covered belong to the picture that goes.
    ForgetPlayLine();
    m_overlayShown = false;
    m_camvasBitmap = NewScaledBitmap(width, height);
    CanvasDC dc(*m_camvasBitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}

// Rebuilds even when the size is unchanged, unlike AdjustBitmapSize, so earlier content always
// goes.
void myCanvasPanel::ClearCanvas()
{
    const wxSize size = GetClientSize();
    NewWhiteBitmap(size.x, size.y);
    m_canvasWidth = size.x;
    m_canvasHeight = size.y;
    // The context inside NewWhiteBitmap has ended by now, which matters because a bitmap can be
    // selected into only one memory context at a time.
    CanvasDC dc(*m_camvasBitmap);
    const PixelStrokes strokes(dc);
    dc.SetPen(FramePen(*wxBLACK));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(PlotAreaOf(size));
}

// Uses the recorded size, not the client size, so after a resize the area still matches the
// existing bitmap until that is rebuilt.
wxRect myCanvasPanel::PlotArea() const
{
    return PlotAreaOf(wxSize(m_canvasWidth, m_canvasHeight));
}

// True means the bitmap is new and blank, so whatever it showed must be drawn again; false leaves
// its content untouched.
bool myCanvasPanel::AdjustBitmapSize()
{
    const wxSize size = GetClientSize();
    if (m_camvasBitmap && size.x == m_canvasWidth && size.y == m_canvasHeight &&
        m_camvasBitmap->GetScaleFactor() == GetContentScaleFactor())
        return false;
    m_canvasWidth = size.x;
    m_canvasHeight = size.y;
    NewWhiteBitmap(size.x, size.y);
    return true;
}

bool myCanvasPanel::IsBitmapStale() const
{
    // Without a bitmap there is no picture that could be out of date.
    if (!m_camvasBitmap)
        return false;
    // The window may also have moved to a display of another scale.
    return m_camvasBitmap->GetLogicalSize() != GetClientSize() ||
           m_camvasBitmap->GetScaleFactor() != GetContentScaleFactor();
}

void myCanvasPanel::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this context even if it draws nothing, or the system may keep
    // asking for a repaint.
    wxPaintDC dc(this);
    if (!m_camvasBitmap) {
        // The recorded canvas size stays 0 by 0 if nothing has set it yet, so the first
        // AdjustBitmapSize on a laid-out panel still builds a white bitmap.
        const wxSize size = GetClientSize();
        m_camvasBitmap = NewScaledBitmap(size.x, size.y);
    }
    // A bitmap of the window's scale covers its logical size pixel for pixel.
    dc.DrawBitmap(*m_camvasBitmap, 0, 0);
}
