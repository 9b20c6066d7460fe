// The mouse on the panels. On the waveform a drag with the left button
// selects the play range and a click selects the whole span again; on both
// panels a right press opens the context menu. The panels never capture the
// mouse; the selection is marked when the button is released.
#include <algorithm>
#include <cstdlib>

#include <wx/log.h>

#include "canvas_panel.h"
#include "plot/plot_area.h"

void myCanvasPanel::OnMouse(wxMouseEvent& event)
{
    if (!m_mouseEnabled)
        return;
    const wxEventType type = event.GetEventType();
    const wxPoint point = event.GetPosition();
    if (m_isVoiceprintPanel) {
        if (type != wxEVT_RIGHT_DOWN)
            return;
        if (m_contentKind == kContentSpectrum)
            PopupSpectrumMenu(point.x, point.y);
        else if (m_contentKind == kContentVoiceprint)
            PopupVoiceprintMenu(point.x, point.y);
        return;
    }
    if (m_waveEmpty || m_contentKind != kContentWave)
        return;
    if (type == wxEVT_LEFT_DOWN)
        OnLeftDown(point);
    else if (type == wxEVT_LEFT_UP && m_dragState != kDragNone)
        OnLeftUp(point);
    else if (event.Dragging() && m_dragState != kDragNone)
        OnDrag(point);
    else if (type == wxEVT_RIGHT_DOWN)
        PopupWaveMenu(point.x, point.y);
}

void myCanvasPanel::OnLeftDown(const wxPoint& point)
{
    if (IsBitmapStale()) {
        wxLogMessage("please redraw.");
        return;
    }
    m_dragStartX = point.x;
    m_dragStartY = point.y;
    wxLogMessage("start set play position.");
    m_dragState = kDragPressed;
    PassOn(&IProcChangeRangeListener::ProcStop);
}

void myCanvasPanel::OnLeftUp(const wxPoint& point)
{
    if (IsBitmapStale()) {
        wxLogMessage("please redraw.");
        return;
    }
    m_dragEndX = point.x;
    m_dragEndY = point.y;
    wxLogMessage("finish set play position.");
    // Only x counts: a press and release within a pixel is a click.
    if (std::abs(m_dragEndX - m_dragStartX) <= 1) {
        m_playStart = 0;
        m_playLength = m_waveCount;
        ClearSelectionMark();
        Refresh(true);
        Update();
        wxLogMessage("reset play position.");
    } else if (SelectDraggedRange()) {
        Refresh(true);
        Update();
        wxLogMessage("set play position.");
    }
    PassOn(&IProcChangeRangeListener::ProcStop);
    m_dragState = kDragNone;
}

void myCanvasPanel::OnDrag(const wxPoint& point)
{
    if (IsBitmapStale()) {
        wxLogMessage("please redraw.");
        return;
    }
    if (m_dragState == kDragPressed &&
        (std::abs(point.x - m_dragStartX) > 2 || std::abs(point.y - m_dragStartY) > 2))
        m_dragState = kDragMoving;
}

bool myCanvasPanel::SelectDraggedRange()
{
    // A panel too narrow for a plot has nothing to select in.
    const wxRect plot = PlotAreaOf(GetClientSize());
    if (plot.width <= 0)
        return false;
    // Both ends are held within the plot, so the range never runs past the
    // span, nor backwards where the whole drag lies beside the plot.
    const int lo = std::clamp(std::min(m_dragStartX, m_dragEndX) - plot.x, 0, plot.width);
    const int hi = std::clamp(std::max(m_dragStartX, m_dragEndX) - plot.x, 0, plot.width);
    const int samplesPerPixel = m_waveCount / plot.width;
    m_playStart = samplesPerPixel * lo;
    m_playLength = samplesPerPixel * (hi - lo);
    MarkSelection(lo + plot.x, hi - lo);
    return true;
}
