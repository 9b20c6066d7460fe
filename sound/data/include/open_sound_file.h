#ifndef KOEVRA_SOUND_OPEN_SOUND_FILE_H
#define KOEVRA_SOUND_OPEN_SOUND_FILE_H

#include <memory>

#include <sys/types.h>

#include "read_refusal.h"

class PartDecoder;

// A sound file kept open between the reads of its parts: the decoder of the
// file read last stays open, so that the next part continues from where it
// stands (an MP3's frames already found, a WebM's packets already counted)
// instead of opening and walking the file anew. It is used again only while
// the path names the same file, unchanged: the same device and inode, size
// and modification time. Reads go through CWavPara::ReadWave.
class OpenSoundFile
{
public:
    OpenSoundFile();
    ~OpenSoundFile();
    OpenSoundFile(const OpenSoundFile&) = delete;
    OpenSoundFile& operator=(const OpenSoundFile&) = delete;

    // Closes the kept decoder, if any.
    void Close();
    // How many decoders were opened so far: one a file, while its parts are
    // read in turn.
    long long DecodersOpened() const { return m_opened; }

private:
    friend class CWavPara;

    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        bool operator==(const Identity& other) const;
    };

    // The decoder for the open file fd: the kept one while fd is the same
    // file, else a new one, kept in its place. None, with the reason in
    // `refusal`, for a file that gives no sound.
    PartDecoder* DecoderFor(int fd, ReadRefusal& refusal);

    Identity m_identity;
    std::unique_ptr<PartDecoder> m_decoder;
    long long m_opened = 0;
};

#endif
