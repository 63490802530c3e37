#include "buffer/core/project_file_read.h"

#include "common/text_field.h"

#include "support/utf8.h"

#include <array>
#include <filesystem>

namespace zephlin {
namespace {

// The footer's checks with the result code that reports each failing.
struct FooterCheck {
    const char* name;
    uint16_t failure;
};
constexpr std::array kFooterChecks{
    FooterCheck{"file readable", ZEPHLIN_RESULT_OPEN_FILE_ERROR},
    FooterCheck{"footer checksum", ZEPHLIN_RESULT_KDX_FILE_CHECKSUM_ERROR},
    FooterCheck{"tool ID", ZEPHLIN_RESULT_KDX_TOOL_ID_ERROR},
    FooterCheck{"image checksums", ZEPHLIN_RESULT_KDX_BUFFER_CHECKSUM_ERROR},
    FooterCheck{"part known", ZEPHLIN_RESULT_KDX_PART_NOT_SUPPORTED},
    FooterCheck{"customer ID", ZEPHLIN_RESULT_KDX_CUSTOMER_ID_ERROR},
};

} // namespace

ProjectFileRead readProjectFile(ZephlinContext& record, const std::string& path) {
    ProjectFileRead read;
    read.fullPath = utf8::toWide(std::filesystem::absolute(path).string());
    copyTextField(record.projectFile, ZEPHLIN_PATH_CAPACITY, read.fullPath);
    read.footer = LoadKDXFooter(&record);
    if (read.footer != ZEPHLIN_RESULT_PASS) {
        return read;
    }
    read.code.resize(record.codeSize);
    read.data.resize(record.dataSize);
    record.codeImage = read.code.data();
    record.dataImage = read.data.empty() ? nullptr : read.data.data();
    read.images = LoadKDXBuffer(&record);
    record.codeImage = nullptr;
    record.dataImage = nullptr;
    return read;
}

std::vector<ProjectCheck> projectChecks(const ProjectFileRead& read) {
    std::vector<ProjectCheck> checks;
    bool failed = false;
    for (const FooterCheck& check : kFooterChecks) {
        CheckOutcome outcome = CheckOutcome::Pass;
        if (failed) {
            outcome = CheckOutcome::NotReached;
        } else if (read.footer == check.failure) {
            outcome = CheckOutcome::Fail;
            failed = true;
        }
        checks.push_back({check.name, outcome});
    }
    const CheckOutcome images = read.footer != ZEPHLIN_RESULT_PASS   ? CheckOutcome::NotReached
                                : read.images == ZEPHLIN_RESULT_PASS ? CheckOutcome::Pass
                                                                     : CheckOutcome::Fail;
    checks.push_back({"images readable", images});
    return checks;
}

} // namespace zephlin
