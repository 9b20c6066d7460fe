// Commands whose behaviour is not built yet: each does nothing.
#include "my_frame.h"

// The event parameters are unnamed because the bodies ignore them. None of these handlers calls
// Skip(), so wxWidgets counts an event that reaches one as handled and looks no further for
// another handler.
void MyFrame::OnRec(wxCommandEvent&) {}
void MyFrame::OnVoiceprint(wxCommandEvent&) {}
void MyFrame::OnSave(wxCommandEvent&) {}
void MyFrame::OnPlay(wxCommandEvent&) {}
void MyFrame::OnStop(wxCommandEvent&) {}
void MyFrame::OnRead(wxCommandEvent&) {}
void MyFrame::OnCalcProgress(wxCommandEvent&) {}
void MyFrame::OnRecTimer(wxTimerEvent&) {}
void MyFrame::OnPlayTimer(wxTimerEvent&) {}

// These take no event, so a caller needs none to run them. They return nothing, so a caller cannot
// tell from the call that no work was done.
void MyFrame::ProcSetRange() {}
void MyFrame::ProcResetRange() {}
void MyFrame::ProcPlay() {}
void MyFrame::ProcStop() {}
void MyFrame::ProcVoiceprint() {}
void MyFrame::ProcFreqUpperUp() {}
void MyFrame::ProcFreqUpperDown() {}
void MyFrame::ProcFreqLowerUp() {}
void MyFrame::ProcFreqLowerDown() {}
void MyFrame::ProcFreqRangeReset() {}
void MyFrame::ProcPowerUpperUp() {}
void MyFrame::ProcPowerUpperDown() {}
void MyFrame::ProcPowerLowerUp() {}
void MyFrame::ProcPowerLowerDown() {}
void MyFrame::ProcPowerRangeReset() {}
void MyFrame::ProcSensitivityUp() {}
void MyFrame::ProcSensitivityDown() {}
void MyFrame::ProcSensitivityReset() {}
void MyFrame::ProcShowStandard() {}
void MyFrame::ProcShowRestored() {}
void MyFrame::ProcPitch() {}
