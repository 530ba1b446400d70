// The rename that refuses to replace, made of a link and an unlink: the way
// of the POSIX file system where the system has no such rename of its own,
// told here for its tests to try on any file system.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_RENAME_BY_LINK_POSIX_H_
#define ELLFOCI_FILES_RENAME_BY_LINK_POSIX_H_

namespace ellfoci {

// Renames the plain file from to to with a link to the new name and an
// unlink of the old one, never replacing what stands under to. False, with
// errno saying why and both names as they were, where the link or the
// unlink is refused. Not for folders.
bool RenameByLink(const char* from, const char* to);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_RENAME_BY_LINK_POSIX_H_
