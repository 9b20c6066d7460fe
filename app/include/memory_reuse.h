#ifndef KOEVRA_APP_MEMORY_REUSE_H
#define KOEVRA_APP_MEMORY_REUSE_H

// Has the memory allocator keep freed blocks of up to 32 MB for the program's
// next requests instead of giving them back to the system at once. Every
// picture of a panel, and the toolkit's copies of it, takes a few megabytes
// that are freed right after it is drawn; given back, the next picture must
// have each of its pages mapped in again, which on a virtual machine costs
// more than the drawing itself. The analysis's matrices, 15 MB each for
// the longest sound, are reused the same way when a new span is set up. Call
// once at start-up. Does nothing where the allocator has no such settings.
void KeepFreedMemoryForReuse();

#endif
