#ifndef KOEVRA_SOUND_RECORD_OUTCOME_H
#define KOEVRA_SOUND_RECORD_OUTCOME_H

// How a recording ended. In every case the file is a consistent WAV file
// holding exactly the sound that reached it.
enum class RecordOutcome
{
    None,        // no recording has run
    Recording,   // still running
    Complete,    // every second asked for was recorded
    Stopped,     // ended early on request
    DeviceLost,  // the capture device went away (the sound server quit)
    WriteFailed, // the file took no more (disk full, file too large)
};

#endif
