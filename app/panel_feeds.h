#ifndef KOEVRA_APP_PANEL_FEEDS_H
#define KOEVRA_APP_PANEL_FEEDS_H

class CWavPara;
class CWorkMemory;
class myCanvasPanel;

// The one place that hands the two drawing panels the arrays they draw, or
// takes them away. The panels keep borrowed pointers into the work memory, so
// every feed here comes from the current work memory, and whatever replaces
// or releases its buffers tells this owner at once. Because it alone knows
// what the panels hold, it also says whether the commands may act on the
// shown sound and on its voiceprint.
class PanelFeeds
{
public:
    PanelFeeds(myCanvasPanel& wavePanel, myCanvasPanel& voiceprintPanel);

    // The sound data, the work memory and the panels describe the same sound,
    // so a command may read its samples and frames.
    bool SoundReady() const { return m_soundReady; }
    // A voiceprint run has completed since the span was last set up, so the
    // result matrices hold defined values.
    bool VoiceprintReady() const { return m_voiceprintReady; }

    // The work memory set its span up (ready) or refused to; a refusal that
    // released its buffers leaves nothing to show.
    void SpanSetUp(bool ready, const CWorkMemory& work);
    // The voiceprint and its overlay taken off the lower panel, before the
    // buffers they point into go.
    void DropVoiceprint();
    // Both panels empty and holding no pointer into the work memory.
    void ShowNothing();
    // The span as a waveform above and the restored spectrum of its first
    // frame below, with the sound's bounds; the restored variant is the one
    // shown from now on.
    void ShowSpan(const CWavPara& sound, const CWorkMemory& work);
    // The result matrix of a completed run that a display mode names
    // (kShowStandard or kShowRestored) as the voiceprint below; which variant
    // the panel counts as shown stays as it is.
    void ShowVoiceprint(const CWavPara& sound, const CWorkMemory& work, int displayMode);
    // The same, and that variant is the one shown from now on.
    void ShowVariant(const CWavPara& sound, const CWorkMemory& work, int displayMode);
    // The pitch and power tracks over the voiceprint a panel shows.
    static void ShowPitch(myCanvasPanel& panel, const CWorkMemory& work);

private:
    // The one writer of the panel's display mode.
    void SetDisplayMode(int displayMode);

    myCanvasPanel& m_wavePanel;
    myCanvasPanel& m_voiceprintPanel;
    bool m_soundReady = false;
    bool m_voiceprintReady = false;
};

#endif
