// Feeds arbitrary bytes to the truck-file reader. A refusal is one line naming
// the file and leaves the truck untouched; a truck it accepts has the shape
// the model builder counts on.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "game/content/truck_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TruckData truck;
    truck.name = "untouched";
    std::string error;
    if (!ParseTruck(text, "trucks/Fuzz.json", truck, error)) {
        CheckRefusal(error, "trucks/Fuzz.json");
        if (truck.name != "untouched") __builtin_trap();
        return 0;
    }
    if (truck.axles.size() < 2 || truck.axles.size() > 4 || truck.palette.empty() || truck.defaultPaint < 0 ||
        truck.defaultPaint >= static_cast<int>(truck.palette.size()))
        __builtin_trap();
    for (size_t i = 0; i < truck.axles.size(); ++i)
        (void)truck.AxleZ(i);
    return 0;
}
