/*
 * Builds the kernel table from the one-pixel lanes, as a compile-time constant.
 */
#include "engine/softrender/kernels/KernelsFor.h"
#include "engine/softrender/kernels/PlainLanes.h"

namespace engine {

const RowKernels& plainKernels() {
    static constexpr RowKernels kernels = kernelsFor<PlainLanes>();
    return kernels;
}

}  // namespace engine
