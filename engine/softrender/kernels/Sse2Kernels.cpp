/*
 * Builds the kernel table from the four-pixel SSE2 lanes, returned by reference.
 */
#include "engine/softrender/kernels/KernelsFor.h"
#include "engine/softrender/kernels/Sse2Lanes.h"

namespace engine {

const RowKernels& sse2Kernels() {
    static constexpr RowKernels kernels = kernelsFor<Sse2Lanes>();
    return kernels;
}

}  // namespace engine
