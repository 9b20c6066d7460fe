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

wxBitmap myCanvasPanel::RenderVoiceprint(double scale)
{
    // The routines draw on the panel's bitmap: they are lent one of the
    // chosen scale, and the panel gets its own back whatever happens.
    struct Loan
    {
        myCanvasPanel& panel;
        std::unique_ptr<wxBitmap> own;
        const bool overlayShown;
        ~Loan()
        {
            panel.m_camvasBitmap = std::move(own);
            panel.m_overlayShown = overlayShown;
        }
    };
    const Loan loan{*this, std::move(m_camvasBitmap), m_overlayShown};
    m_camvasBitmap = NewScaledBitmap(m_canvasWidth, m_canvasHeight, scale);
    const int pw = m_canvasWidth - 4;
    const int ph = m_canvasHeight - 4;
    DrawFreqAxis(2, 2, pw, ph);
    DrawVoiceprint(2, 2, pw, ph);
    // The overlay is gone from the panel after a change of the bounds until
    // the pitch is extracted again; the picture is what the panel shows.
    if (loan.overlayShown)
        DrawPitchOverlay(2, 2, pw, ph);
    return *m_camvasBitmap;
}
