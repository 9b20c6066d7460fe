#include "canvas_panel.h"

#include <wx/event.h>

// Menus and mouse handling are not built yet.
void myCanvasPanel::PopupWaveMenu(int, int) {}
void myCanvasPanel::PopupSpectrumMenu(int, int) {}
void myCanvasPanel::PopupVoiceprintMenu(int, int) {}
void myCanvasPanel::OnMouse(wxMouseEvent&) {}
