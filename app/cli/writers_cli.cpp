#include "cli/writers_cli.h"

#include "cli/writer_setup.h"
#include "shell/core/writer_access_note.h"
#include "support/utf8.h"

#include "Zephlin_DLL.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zephlin::cli {
namespace {

const char* modeOf(uint16_t productId) {
    return productId == ZEPHLIN_BOOT_PRODUCT_ID ? "boot mode" : "normal mode";
}

} // namespace

int runWriters(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {}, 0, 0);
    WriterSetup writer(arguments);
    const WriterList list(ZephlinEnumerateWriters());
    if (!list) {
        std::printf("no writer box\n");
        return writer.finish(0);
    }
    std::wstring advice;
    for (const ZephlinWriterInfo* entry = list.get(); entry != nullptr; entry = entry->next) {
        if (entry->canOpen != 0) {
            std::printf("%s  0x%04X (%s)  can be opened\n", entry->path, entry->productId,
                        modeOf(entry->productId));
            continue;
        }
        std::printf("%s  0x%04X (%s)  cannot be opened: %s\n", entry->path, entry->productId,
                    modeOf(entry->productId), entry->reason);
        if (advice.empty()) {
            advice = writerAccessAdvice(entry->systemError, workspace.language());
        }
    }
    // In the log the advice follows a sentence, after a blank in English.
    if (advice.starts_with(L' ')) {
        advice.erase(0, 1);
    }
    if (!advice.empty()) {
        std::printf("%s\n", utf8::fromWide(advice).c_str());
    }
    return writer.finish(0);
}

} // namespace zephlin::cli
