// The voiceprint panel's picture for use outside the program: drawn by the
// very routines that fill the panel's bitmap, on a bitmap of any scale, so a
// larger picture is as sharp as the panel on a display of that scale.
#include "canvas_panel.h"

bool myCanvasPanel::ShowsVoiceprint() const
{
    return m_contentKind == kContentVoiceprint && m_vpData && m_camvasBitmap && !IsBitmapStale();
}

bool myCanvasPanel::ShowsVoiceprintWithPitch() const
{
    return ShowsVoiceprint() && m_pitchHzData;
}

wxBitmap myCanvasPanel::RenderVoiceprint(double scale) const
{
    const std::unique_ptr<wxBitmap> picture =
        NewScaledBitmap(m_canvasWidth, m_canvasHeight, scale);
    const wxRect plot = PlotArea();
    DrawFreqAxis(*picture, plot);
    DrawVoiceprint(*picture, plot);
    // The overlay is gone from the panel after a change of the bounds until
    // the pitch is extracted again; the picture is what the panel shows.
    if (m_overlayShown)
        DrawPitchOverlay(*picture, plot);
    return *picture;
}
