// Capture and restore of the host's drawing attributes.
//
// The annotation writes its own colour, pen and text kind records, which
// would leave the host with changed attributes. The first value the input
// declares for each attribute is captured, and the restore block at the end
// of the output declares those values again.
//
// Layer: annotate, what the command does with the records; builds on
// exchange only.
#ifndef ELLFOCI_ANNOTATE_ATTRIBUTES_H_
#define ELLFOCI_ANNOTATE_ATTRIBUTES_H_

#include <cstddef>

struct RunState;

// Capture for an "lg" record whose group the scanner has already read into
// GROUP.
void CaptureGroup(RunState& rs);
// Reads and captures an "ly", "lt", "lc", "pn" or "cn" record of len
// characters (its tag is told by its second character).
void CaptureAttribute(RunState& rs, const char* line, size_t len);

// Writes the restore block to rs.fpw: the custom text size or the text kind
// when one was declared, the layer group, layer, line type and colour always,
// and the pen when it is 9 or less. Its lines have no trailing blank.
void IniZokusei(RunState& rs);

#endif  // ELLFOCI_ANNOTATE_ATTRIBUTES_H_
