/*
 * Keeps one decoder between reads and reuses it while fstat reports the same device, inode, size
 * and modification time; any difference replaces it.
 */
#include "open_sound_file.h"

#include "reading/sound_file_decoder.h"

#include <sys/stat.h>

bool OpenSoundFile::Identity::operator==(const Identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

OpenSoundFile::OpenSoundFile() = default;
OpenSoundFile::~OpenSoundFile() = default;

void OpenSoundFile::Close()
{
    m_decoder.reset();
    m_identity = Identity{};
}

PartDecoder* OpenSoundFile::DecoderFor(int fd, ReadRefusal& refusal)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Close();
        refusal = ReadRefusal{RefusalReason::NotSound, {}};
        return nullptr;
    }
    const Identity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                            info.st_mtim.tv_nsec};
    // On reuse, refusal is left as the caller passed it.
    if (m_decoder && identity == m_identity)
        return m_decoder.get();
    Close();
    m_decoder = OpenSoundDecoder(fd, refusal);
    // Counts attempts to open, refused ones included.
    ++m_opened;
    // After a refusal no decoder is held, so the next call opens the file again.
    if (m_decoder)
        m_identity = identity;
    return m_decoder.get();
}
