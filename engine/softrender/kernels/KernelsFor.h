#pragma once

#include "engine/softrender/kernels/ColourOverKernel.h"
#include "engine/softrender/kernels/CopyKernel.h"
#include "engine/softrender/kernels/OverKernel.h"
#include "engine/softrender/kernels/PremultiplyKernel.h"
#include "engine/softrender/kernels/RowKernels.h"
#include "engine/softrender/kernels/TintedOverKernel.h"

namespace engine {

/// `kernel`, ending with the lanes' L::leave() whichever way it returns: the AVX2 kernels
/// hand the registers back with their upper halves clear however the compiler built them
/// (an unoptimised build inserts no vzeroupper of its own).
template <class L, auto kernel>
struct Leaving;
template <class L, class R, class... Args, R (*kernel)(Args...)>
struct Leaving<L, kernel> {
    static R run(Args... args) {
        struct Leave {
            ~Leave() { L::leave(); }
        } leave;
        return kernel(args...);
    }
};

/// Every kernel built for the lanes `L`: what each instruction set's source instantiates.
template <class L>
constexpr RowKernels kernelsFor() {
    return RowKernels{L::kName,
                      Leaving<L, overRow<L>>::run,
                      Leaving<L, overTintedRow<L>>::run,
                      Leaving<L, overColourRow<L>>::run,
                      Leaving<L, premultiplyRow<L>>::run,
                      Leaving<L, copyRow<L>>::run};
}

}  // namespace engine
