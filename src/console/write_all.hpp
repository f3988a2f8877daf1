// Every byte written, again after an interrupted or a short write.
#pragma once

#include <cstddef>

namespace console {

// The errno of a failed write, 0 when all went out.  Safe in a signal
// handler.
int writeAllTo(int fd, const char* data, std::size_t size);

}  // namespace console
