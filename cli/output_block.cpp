#include "cli/output_block.h"

#include <algorithm>

namespace velkaro {

// Out of line, so that appending stays small enough to be inlined where it is used.
void OutputBlock::Grow(std::size_t n) {
    room_.resize(std::max(2 * room_.size(), used_ + n));
}

} // namespace velkaro
