#include "canvas_panel.h"

#include <wx/event.h>

// Renderings, overlays, menus and mouse handling are not built yet: they draw nothing.
void myCanvasPanel::SetWaveData(const double*, int, double, double) {}
void myCanvasPanel::SetSpectrumData(const double*, int, int, int, double, double) {}
void myCanvasPanel::SetFreqAxis(int, int, int) {}
void myCanvasPanel::SetVoiceprintData(const double*, int, int, int, int, int, int, double, double) {}
void myCanvasPanel::SetPitchData(const double*, int, double, double, const double*, const double*, const double*) {}
void myCanvasPanel::DropVoiceprintData() {}
void myCanvasPanel::RedrawWavePanel() {}
void myCanvasPanel::RedrawVoiceprintPanel() {}
void myCanvasPanel::SetPlayPosition(int) {}
void myCanvasPanel::MarkSelection(int, int) {}
void myCanvasPanel::ClearSelectionMark() {}
void myCanvasPanel::DropSelectionMark() {}
void myCanvasPanel::DrawPlayLine(int) {}
void myCanvasPanel::ClearPlayLine() {}
void myCanvasPanel::DrawWave(int, int, int, int) {}
void myCanvasPanel::DrawSpectrum(int, int, int, int) {}
void myCanvasPanel::DrawVoiceprint(int, int, int, int) {}
void myCanvasPanel::DrawFreqAxis(int, int, int, int) {}
void myCanvasPanel::DrawPitchOverlay(int, int, int, int) {}
void myCanvasPanel::DrawPitchAxis() {}
void myCanvasPanel::PopupWaveMenu(int, int) {}
void myCanvasPanel::PopupSpectrumMenu(int, int) {}
void myCanvasPanel::PopupVoiceprintMenu(int, int) {}
void myCanvasPanel::OnMouse(wxMouseEvent&) {}
