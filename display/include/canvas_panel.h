#ifndef KOEVRA_DISPLAY_CANVAS_PANEL_H
#define KOEVRA_DISPLAY_CANVAS_PANEL_H

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "change_range_listener.h"

class wxMenu;
class wxMouseEvent;
class wxPaintEvent;

// A drawing panel. Everything it shows is drawn into one off-screen bitmap;
// painting only copies that bitmap, so exposing the window never re-renders.
// The bitmap has the window's content scale factor: every position is a
// logical pixel, as the mouse and the client size count them, while lines,
// text and the voiceprint are rendered at the display's own pixels.
// The data arrays it is given are borrowed and never freed here.
class myCanvasPanel : public wxPanel
{
public:
    // What the bitmap shows (m_contentKind).
    static constexpr int kContentWave = 0;
    static constexpr int kContentSpectrum = 1;
    static constexpr int kContentVoiceprint = 2;
    // Which result the voiceprint panel shows (m_displayMode).
    static constexpr int kShowStandard = 1;
    static constexpr int kShowRestored = 2;
    // A selection with the mouse (m_dragState): none, pressed but not yet
    // moved beyond the click tolerance, being dragged.
    static constexpr int kDragNone = 0;
    static constexpr int kDragPressed = 1;
    static constexpr int kDragMoving = 2;

    myCanvasPanel(wxWindow* parent, IProcChangeRangeListener* listener);

    void ClearCanvas();
    bool AdjustBitmapSize();
    bool IsBitmapStale() const;

    void SetWaveData(const double* samples, int count, double maxValue, double minValue);
    void SetSpectrumData(const double* spectrumDb, int bins, int lowBin, int highBin, double lowDb,
                         double highDb);
    void SetFreqAxis(int sampleRate, int lowHz, int highHz);
    void SetVoiceprintData(const double* matrixDb, int frames, int bins, int sampleRate, int frameShift,
                           int lowHz, int highHz, double lowDb, double highDb);
    void SetPitchData(const double* pitchHz, int count, double topHz, double bottomHz,
                      const double* powerOnPitch, const double* totalPower,
                      const double* powerOnHarmonics);
    // Forgets the voiceprint and overlay arrays, for when their owner frees them.
    void DropVoiceprintData();

    void RedrawWavePanel();
    void RedrawVoiceprintPanel();

    void SetPlayPosition(int sample);
    void MarkSelection(int x, int width);
    void ClearSelectionMark();
    void DropSelectionMark();
    void DrawPlayLine(int x);
    void ClearPlayLine();

    // The renderings of the plot area `plot` and the frame around it, on a
    // bitmap of the panel's logical size at any scale: the panel's own or a
    // picture's.
    void DrawWave(wxBitmap& bitmap, const wxRect& plot) const;
    void DrawSpectrum(wxBitmap& bitmap, const wxRect& plot) const;
    void DrawVoiceprint(wxBitmap& bitmap, const wxRect& plot) const;
    // Clears the bitmap: whatever it showed goes, the overlay with it.
    void DrawFreqAxis(wxBitmap& bitmap, const wxRect& plot) const;
    // Returns whether there was an overlay to draw.
    bool DrawPitchOverlay(wxBitmap& bitmap, const wxRect& plot) const;
    void DrawPitchAxis(wxBitmap& bitmap, const wxRect& plot) const;

    void PopupWaveMenu(int x, int y);
    void PopupSpectrumMenu(int x, int y);
    void PopupVoiceprintMenu(int x, int y);
    // The context menus for a press at (x, y), as the Popup functions show them.
    std::unique_ptr<wxMenu> BuildWaveMenu() const;
    std::unique_ptr<wxMenu> BuildSpectrumMenu(int x) const;
    std::unique_ptr<wxMenu> BuildVoiceprintMenu(int x, int y) const;

    // The voiceprint is what the panel shows, and its picture fits the panel:
    // it can be taken out as it shows.
    bool ShowsVoiceprint() const;
    // So is the pitch extracted from it, whether or not it is drawn now.
    bool ShowsVoiceprintWithPitch() const;
    // The voiceprint panel's picture as it shows, drawn anew at `scale`
    // device pixels a logical pixel: the panel's own bitmap at the panel's
    // scale, a sharper and larger one above it.
    wxBitmap RenderVoiceprint(double scale) const;

    // The bitmap the panel paints, or null before it is first built.
    const wxBitmap* GetCanvasBitmap() const { return m_camvasBitmap.get(); }

    wxWindow* m_owner;
    int m_canvasWidth;
    int m_canvasHeight;
    std::unique_ptr<wxBitmap> m_camvasBitmap;
    const double* m_powerOnHarmonicsData;
    const double* m_totalPowerData;
    const double* m_powerOnPitchData;
    const double* m_pitchHzData;
    int m_pitchCount;
    double m_pitchTop;
    double m_pitchBottom;
    const double* m_waveData;
    int m_waveCount;
    double m_waveMax;
    double m_waveMin;
    const double* m_spectrumData;
    int m_spectrumBins;
    // Bins of the spectrum after SetSpectrumData, hertz after SetFreqAxis
    // and SetVoiceprintData.
    int m_freqHigh;
    int m_freqLow;
    double m_powerHigh;
    double m_powerLow;
    const double* m_vpData;
    int m_vpFrames;
    int m_vpBins;
    int m_sampleRate;
    int m_frameShift;
    int m_contentKind; // kContentWave, kContentSpectrum or kContentVoiceprint
    int m_isVoiceprintPanel;
    int m_waveEmpty;
    int m_displayMode; // kShowStandard or kShowRestored
    bool m_mouseEnabled;
    int m_dragState; // kDragNone, kDragPressed or kDragMoving
    int m_dragStartX;
    int m_dragStartY;
    int m_dragEndX;
    int m_dragEndY;
    int m_playStart;
    int m_playLength;
    int m_markCanvasWidth;
    int m_markX;
    int m_markWidth;
    std::unique_ptr<wxImage> m_archImage;
    int m_lineX;
    int m_lineWidth;
    std::unique_ptr<wxImage> m_lineArchImage;
    IProcChangeRangeListener* m_ChangeRangeListener;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnLeftDown(const wxPoint& point);
    void OnLeftUp(const wxPoint& point);
    void OnDrag(const wxPoint& point);
    bool SelectDraggedRange();

    // The handler of one context-menu command: the main window carries it out.
    template <void (IProcChangeRangeListener::*Operation)()>
    void OnMenu(wxCommandEvent&)
    {
        PassOn(Operation);
    }
    void PassOn(void (IProcChangeRangeListener::*operation)());
    std::unique_ptr<wxMenu> ContextMenuOf(const std::vector<int>& ids) const;

    // A bitmap of width x height logical pixels at the window's scale.
    std::unique_ptr<wxBitmap> NewScaledBitmap(int width, int height) const;
    static std::unique_ptr<wxBitmap> NewScaledBitmap(int width, int height, double scale);
    void NewWhiteBitmap(int width, int height);
    // The plot area of the bitmap's panel size.
    wxRect PlotArea() const;
    // Makes the image, with the pixels of the bitmap at its scale, the bitmap.
    void ReplaceBitmap(const wxImage& image);
    void PaintVoiceprint(wxImage& image, int lowHz, int highHz) const;
    void DrawFreqLabels(wxBitmap& bitmap, const wxRect& plot, int lowHz, int highHz) const;
    int DeviceRows(const wxImage& image) const;
    void RestoreSelectionMark(wxImage& image);
    void RestorePlayLine(wxImage& image) const;
    void ForgetPlayLine();
    void AppendExportItems(wxMenu& menu) const;

    // The pitch overlay is on the bitmap: drawn since the bitmap was last
    // cleared.
    bool m_overlayShown;

    wxDECLARE_EVENT_TABLE();
};

#endif
