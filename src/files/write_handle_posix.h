// The writing handle over a descriptor of a POSIX system.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_WRITE_HANDLE_POSIX_H_
#define ELLFOCI_FILES_WRITE_HANDLE_POSIX_H_

#include <memory>

#include "files/file_handle.h"

namespace ellfoci {

// A writing handle over fd, a descriptor open for writing, which it takes
// over and closes. It gathers the writes in a buffer of its own
// (write_buffer.h) and hands them to the system when the buffer fills and
// on every flush, cut, sync and close; Cut ends a plain file at the
// descriptor's offset, Sync is fsync. Once a write to the system failed it
// writes nothing more, and every later write, flush, cut and sync fails.
std::unique_ptr<WriteHandle> DescriptorWriter(int fd);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_WRITE_HANDLE_POSIX_H_
