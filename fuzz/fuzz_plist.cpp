// Reads outside bytes as a property list, uses every value the way readers do, writes the
// result again and checks that what was written reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/PropertyList.h"
#include "fuzz/FuzzPlist.h"

namespace {

void useEveryValue(const engine::Value& value) {
    // Unsigned sums: a huge integer in the input must not overflow the fuzzer itself.
    volatile unsigned sink = static_cast<unsigned>(value.asInt()) + value.asBool() +
                             static_cast<unsigned>(value.asString().size());
    (void)sink;
    volatile float number = value.asFloat();
    (void)number;
    for (const engine::Value& item : value.asValueVector()) {
        useEveryValue(item);
    }
    for (const auto& entry : value.asValueMap()) {
        useEveryValue(entry.second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value root;
    if (!fuzz::parsePlist(data, size, root)) {
        return 0;
    }
    useEveryValue(root);

    // The first write may still carry line ends that XML reads back as "\n"; from then on
    // writing and reading must agree exactly.
    engine::Value again;
    engine::Value third;
    std::string error;
    if (!engine::PropertyList::parse(engine::PropertyList::write(root), again, error) ||
        !engine::PropertyList::parse(engine::PropertyList::write(again), third, error) ||
        third != again) {
        __builtin_trap();
    }
    return 0;
}
