#pragma once

#include <exception>

namespace velkaro {

// Runs one step of page processing; a failing step is given up and the next one runs on
// what there is: a half-processed page is better than none.
template <typename Step> void GiveUpOnFailure(Step step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace velkaro
