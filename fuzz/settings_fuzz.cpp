// Feeds arbitrary bytes to the settings reader as the user's layer over the
// shipped defaults: a broken layer must be skipped with one error naming it,
// and the defaults must stay readable afterwards.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::log::SetPrinting(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    eng::Settings settings;
    if (!settings.LayerText(R"({"window": {"width": 1280, "title": "T"}, "store": {"file": "p.sqlite"}})",
                            "defaults.json", true))
        __builtin_trap();
    eng::log::Capture capture;
    if (!settings.LayerText(text, "settings.json", false)) {
        if (capture.entries().size() != 1) __builtin_trap();  // one error, nothing else
        CheckRefusal(capture.entries()[0].text.substr(capture.entries()[0].text.find(' ') + 1),
                     "settings.json");
        if (settings.GetInt("window.width") != 1280) __builtin_trap();  // a skipped layer changes nothing
    }
    // Whatever was merged reads back without faults, whatever its types.
    for (const char* key : {"window.width", "window.title", "store.file", "window", "a.b.c"}) {
        (void)settings.GetInt(key, 1);
        (void)settings.GetNumber(key, 1.0);
        (void)settings.GetString(key, "x");
        (void)settings.GetBool(key, true);
    }
    return 0;
}
