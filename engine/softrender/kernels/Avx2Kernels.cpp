// Built for AVX2 (see engine/CMakeLists.txt) and called only where the CPU has it: nothing
// but the kernels and their lanes comes in here, so no code that other paths share is ever
// built for AVX2.
#include "engine/softrender/kernels/Avx2Lanes.h"
#include "engine/softrender/kernels/KernelsFor.h"

namespace engine {

const RowKernels& avx2Kernels() {
    static constexpr RowKernels kernels = kernelsFor<Avx2Lanes>();
    return kernels;
}

}  // namespace engine
