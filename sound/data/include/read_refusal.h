#ifndef KOEVRA_SOUND_READ_REFUSAL_H
#define KOEVRA_SOUND_READ_REFUSAL_H

#include <string>

// Why a file gave no sound: what the reader found in the way of reading it.
enum class RefusalReason {
    NotRefused,  // the file was read
    NotSound,    // no reader recognises it
    Undecodable, // a known container whose code or sample width is not read
    NoSound,     // it holds no frame
    Truncated,   // it ends before its header says it does
};

struct ReadRefusal
{
    RefusalReason reason = RefusalReason::NotRefused;
    // The code or sample width that is not read, in plain words; only for
    // RefusalReason::Undecodable.
    std::string code;
};

#endif
