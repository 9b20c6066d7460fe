// Re-rendering after the panel's size changed. A resize alone leaves the old
// picture; these run on the redraw, stop and play commands and draw again
// only when the bitmap no longer fits the panel.
#include <cstdint>

#include "canvas_panel.h"

void myCanvasPanel::RedrawWavePanel()
{
    if (!AdjustBitmapSize())
        return;
    DrawWave(*m_camvasBitmap, PlotArea());
    if (!m_archImage && m_markX == 0 && m_markCanvasWidth == 0)
        return;
    // The mark keeps its place relative to the panel's width.
    int x = m_markX;
    int width = m_markWidth;
    const int oldWidth = m_markCanvasWidth;
    DropSelectionMark();
    const int clientWidth = GetClientSize().x;
    if (oldWidth != 0 && clientWidth != oldWidth) {
        x = static_cast<int>(std::int64_t{clientWidth} * x / oldWidth);
        width = static_cast<int>(std::int64_t{clientWidth} * width / oldWidth);
    }
    MarkSelection(x, width);
}

void myCanvasPanel::RedrawVoiceprintPanel()
{
    if (!AdjustBitmapSize())
        return;
    const wxRect plot = PlotArea();
    if (m_contentKind == kContentSpectrum) {
        DrawSpectrum(*m_camvasBitmap, plot);
        return;
    }
    // A voiceprint, or nothing shown yet: then only the dark plot area.
    DrawFreqAxis(*m_camvasBitmap, plot);
    DrawVoiceprint(*m_camvasBitmap, plot);
    m_overlayShown = DrawPitchOverlay(*m_camvasBitmap, plot);
}
