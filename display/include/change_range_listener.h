#ifndef KOEVRA_DISPLAY_CHANGE_RANGE_LISTENER_H
#define KOEVRA_DISPLAY_CHANGE_RANGE_LISTENER_H

// What a drawing panel may ask of the main window. The panels never call the
// frame in any other way, so they can be built and tested against this alone.
class IProcChangeRangeListener
{
public:
    virtual ~IProcChangeRangeListener() = default;

    virtual void ProcSetRange() = 0;
    virtual void ProcResetRange() = 0;
    virtual void ProcPlay() = 0;
    virtual void ProcStop() = 0;
    virtual void ProcRedraw() = 0;
    virtual void ProcVoiceprint() = 0;
    virtual void ProcFreqUpperUp() = 0;
    virtual void ProcFreqUpperDown() = 0;
    virtual void ProcFreqLowerUp() = 0;
    virtual void ProcFreqLowerDown() = 0;
    virtual void ProcFreqRangeReset() = 0;
    virtual void ProcPowerUpperUp() = 0;
    virtual void ProcPowerUpperDown() = 0;
    virtual void ProcPowerLowerUp() = 0;
    virtual void ProcPowerLowerDown() = 0;
    virtual void ProcPowerRangeReset() = 0;
    virtual void ProcSensitivityUp() = 0;
    virtual void ProcSensitivityDown() = 0;
    virtual void ProcSensitivityReset() = 0;
    virtual void ProcShowStandard() = 0;
    virtual void ProcShowRestored() = 0;
    virtual void ProcPitch() = 0;
    // The voiceprint as a picture into a file or onto the clipboard, the
    // pitch tracks as a table into a file.
    virtual void ProcSavePicture() = 0;
    virtual void ProcCopyPicture() = 0;
    virtual void ProcSavePitch() = 0;
};

#endif
