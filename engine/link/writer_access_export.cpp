// The host-integration functions that tell which writer boxes are present
// and why one could not be opened.
#include "Zephlin_DLL.h"

#include "link/writer_connection.h"
#include "link/writer_probe.h"

#include <memory>
#include <string>
#include <vector>

static_assert(ZEPHLIN_WRITER_VENDOR_ID == zephlin::kWriterVendorId &&
              ZEPHLIN_WRITER_PRODUCT_ID == zephlin::kWriterProductId &&
              ZEPHLIN_BOOT_PRODUCT_ID == zephlin::kBootLoaderProductId);

namespace {

// A list entry owns the texts its public members point to. Entries are only
// made and freed here, so a ZephlinWriterInfo* the program hands back is
// always one of them.
struct WriterEntry final : ZephlinWriterInfo {
    std::string pathText;
    std::string reasonText;
    std::string serialText;
};

std::unique_ptr<WriterEntry> entryOf(const zephlin::WriterProbe& probe) {
    auto entry = std::make_unique<WriterEntry>();
    entry->pathText = probe.interface.path;
    entry->reasonText = probe.failure ? probe.failure->reason : std::string();
    entry->path = entry->pathText.c_str();
    entry->productId = probe.interface.productId;
    entry->canOpen = probe.failure ? 0 : 1;
    entry->systemError = probe.failure ? probe.failure->errorNumber : 0;
    entry->reason = entry->reasonText.c_str();
    entry->next = nullptr;
    entry->serialText = probe.interface.serialNumber;
    entry->serialNumber = entry->serialText.c_str();
    return entry;
}

// The probes as a list in their order; NULL for none.
ZephlinWriterInfo* listOf(const std::vector<zephlin::WriterProbe>& probes) {
    ZephlinWriterInfo* first = nullptr;
    try {
        for (auto probe = probes.rbegin(); probe != probes.rend(); ++probe) {
            std::unique_ptr<WriterEntry> entry = entryOf(*probe);
            entry->next = first;
            first = entry.release();
        }
    } catch (...) {
        ZephlinFreeWriters(first);
        throw;
    }
    return first;
}

} // namespace

extern "C" ZEPHLIN_API ZephlinWriterInfo* ZephlinEnumerateWriters(void) {
    try {
        return listOf(zephlin::probeWriters(zephlin::writerBackend()));
    } catch (...) {
        return nullptr;
    }
}

extern "C" ZEPHLIN_API ZephlinWriterInfo* ZephlinGetWriterOpenFailure(void) {
    try {
        const auto& refusal = zephlin::writerLink().refusal();
        if (!refusal) {
            return nullptr;
        }
        return listOf({zephlin::WriterProbe{refusal->interface, refusal->failure}});
    } catch (...) {
        return nullptr;
    }
}

extern "C" ZEPHLIN_API void ZephlinFreeWriters(ZephlinWriterInfo* writers) {
    while (writers != nullptr) {
        ZephlinWriterInfo* next = writers->next;
        delete static_cast<WriterEntry*>(writers);
        writers = next;
    }
}
