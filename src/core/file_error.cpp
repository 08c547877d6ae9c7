/*
 * Streams a FileError as its plain number, as messages show it.
 */
#include "core/file_error.h"

#include <ostream>

namespace tnx {

std::ostream& operator<<(std::ostream& os, FileError e) {
    return os << CodeOf(e);
}

}  // namespace tnx
