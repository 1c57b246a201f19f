#pragma once

// The engine's log, off for the whole run of a fuzzer: a reader given damaged input logs a
// line for nearly every input, and writing those lines would be most of the run's work.
// Include it once, in the fuzzer's only source file.

#include "engine/base/Log.h"

/// libFuzzer (and the corpus replay) call this once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogEnabled(false);
    return 0;
}
