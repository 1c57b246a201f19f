#pragma once

#include "engine/softrender/kernels/ColourOverKernel.h"
#include "engine/softrender/kernels/CopyKernel.h"
#include "engine/softrender/kernels/OverKernel.h"
#include "engine/softrender/kernels/PremultiplyKernel.h"
#include "engine/softrender/kernels/RowKernels.h"
#include "engine/softrender/kernels/TintedOverKernel.h"

namespace engine {

/// Every kernel built for the lanes `L`: what each instruction set's source instantiates.
template <class L>
constexpr RowKernels kernelsFor() {
    return RowKernels{L::kName,         overRow<L>,        overTintedRow<L>,
                      overColourRow<L>, premultiplyRow<L>, copyRow<L>};
}

}  // namespace engine
