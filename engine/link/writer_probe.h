// The writer boxes the system shows, each tried once: what `zephlin writers`
// lists and what tells a writer without permission apart from no writer.
#pragma once

#include "link/hid_device.h"

#include <optional>
#include <vector>

namespace zephlin {

struct WriterProbe {
    HidInterfaceInfo interface;
    std::optional<HidOpenFailure> failure; // nothing when it opened
};

// Every interface with the writer's vendor ID in either mode (normal mode
// first, then boot mode), opened and closed again at once.
std::vector<WriterProbe> probeWriters(HidBackend& backend);

} // namespace zephlin
