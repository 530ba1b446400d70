// The small drawings the run's tests share, spelled once, as an exchange
// file holds them (CR LF line ends).
#ifndef ELLFOCI_TESTS_SUPPORT_SAMPLE_DRAWINGS_H_
#define ELLFOCI_TESTS_SUPPORT_SAMPLE_DRAWINGS_H_

#include <string>

namespace ellfoci {

// One ellipse: centre (100, 50), half-axis 50 along x and 30 across it. What
// the annotation draws for it stands in annotation_test.cc.
inline const char kEllipseRecord[] = "ci 100 50 50 0 0 0.6 0\r\n";

// A comment, copied through, and the ellipse.
inline const std::string kCommentAndEllipse = std::string("# c\r\n") + kEllipseRecord;

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_SAMPLE_DRAWINGS_H_
