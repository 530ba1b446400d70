// What the Linux and the Windows file systems do alike, through the C
// library: they share these rather than each spelling them out.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_STDIO_FILES_H_
#define ELLFOCI_FILES_STDIO_FILES_H_

#include <cstdio>
#include <memory>

#include "files/file_handle.h"
#include "files/file_system.h"

namespace ellfoci {

// A reading handle over f, opened for reading in binary mode, where it is a
// plain file. Anything else (a folder, which fopen opens on some systems, a
// pipe, a socket, a device) is closed: null, as for a null f, and *why
// (where given) says so.
std::unique_ptr<ReadHandle> PlainFileReader(FILE* f, FileError* why);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_STDIO_FILES_H_
