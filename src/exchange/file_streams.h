// Exchange files opened as line streams through a file system.
//
// Layer: exchange, the exchange file's format; builds on files and numeric.
#ifndef ELLFOCI_EXCHANGE_FILE_STREAMS_H_
#define ELLFOCI_EXCHANGE_FILE_STREAMS_H_

#include <string>

#include "exchange/text_stream.h"
#include "files/file_system.h"

namespace ellfoci {

// Opens name with fs as an exchange file to read into in, whatever in held
// before; false, with in reading nothing and *why (where given) saying why,
// where it does not open. With kept, every byte in reads from the file is
// also appended to *kept, up to the first Rewind: *kept then holds the file
// as the first pass read it.
bool OpenFile(FileSystem& fs, const char* name, TextReader& in, std::string* kept = nullptr,
              FileError* why = nullptr);
// Makes name with fs as a new exchange file to write into out (CreateFresh);
// false, with out writing nowhere and *why (where given) saying why, where
// it cannot.
bool OpenNewFile(FileSystem& fs, const char* name, TextWriter& out, FileError* why = nullptr);

}  // namespace ellfoci

#endif  // ELLFOCI_EXCHANGE_FILE_STREAMS_H_
