#include "cli/project_cli.h"

#include "buffer/core/code_file_io.h"
#include "buffer/core/insert_isp_command.h"
#include "buffer/core/project_file_read.h"
#include "cli/cli_choices.h"
#include "cli/option_assignments.h"
#include "cli/writer_setup.h"
#include "production/core/customer_string.h"
#include "production/core/project_export_command.h"
#include "production/core/request_form_answers.h"
#include "production/core/request_form_pdf.h"
#include "shell/core/message_table.h"

#include "common/text_field.h"

#include "support/utf8.h"

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <iostream>

namespace zephlin::cli {
namespace {

void takeCustomerString(Workspace& workspace, const std::string& text) {
    if (workspace.part().customerDataFlag != 1) {
        throw UsageError{"part " + utf8::fromWide(workspace.part().partName) +
                         " takes no customer data"};
    }
    if (text.size() > ZEPHLIN_CUSTOMER_STRING_BYTES) {
        throw UsageError{"--customer takes at most 16 characters"};
    }
    if (!validCustomerString(text)) {
        throw UsageError{"--customer takes printable ASCII characters without spaces"};
    }
    storeCustomerString(workspace.record(), text);
}

// Chooses the ISP code for --isp; returns the page it goes to.
int chooseIspCode(Workspace& workspace, const std::string& choice) {
    if (!takesIspCode(workspace.part().chipType)) {
        throw UsageError{"part " + utf8::fromWide(workspace.part().partName) +
                         " takes no ISP code"};
    }
    if (choice == "default") {
        chooseBuiltInIsp(workspace.record());
    } else {
        chooseUserIsp(workspace.record(), utf8::toWide(std::filesystem::absolute(choice).string()));
    }
    return ispTargetPage(workspace.part().chipType);
}

std::string narrow(const wchar_t* text) {
    return utf8::fromWide(text);
}

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

void printFooter(const ZephlinContext& record, const PartCatalogue& catalogue) {
    std::cout << "project version   " << hex(record.projectVersion, 4) << '\n'
              << "library version   " << hex(record.libraryVersion, 4) << '\n';
    char saved[64];
    std::snprintf(saved, sizeof saved, "20%02u-%02u-%02u %02u:%02u:%02u", record.saveTime[0],
                  record.saveTime[1], record.saveTime[2], record.saveTime[3], record.saveTime[4],
                  record.saveTime[5]);
    std::cout << "saved             " << saved << '\n';
    std::cout << "part              " << record.chipIndex;
    if (catalogue.contains(record.chipIndex)) {
        std::cout << "  " << narrow(catalogue.part(record.chipIndex).partName);
    }
    std::cout << '\n'
              << "code file name    " << narrow(record.codeFileName) << '\n'
              << "code size         " << record.codeSize << '\n'
              << "code checksum     " << hex(record.codeChecksum, 4) << '\n'
              << "data size         " << record.dataSize << '\n'
              << "data checksum     " << hex(record.dataChecksum, 4) << '\n'
              << "buffer checksum   " << hex(record.bufferChecksum, 4) << '\n'
              << "step flags        " << hex(record.stepFlags, 4) << '\n'
              << "ISP code source   " << unsigned{record.ispCodeSource} << '\n'
              << "ISP code name     " << narrow(record.ispCodeName) << '\n'
              << "customer ID       " << hex(record.customerId, 2) << '\n'
              << "customer string   ";
    for (const uint8_t byte : record.customerString) {
        if (byte == 0xFF) {
            break;
        }
        std::cout << (byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?');
    }
    std::cout << '\n'
              << "random key        " << hex(record.randomKey, 8) << '\n'
              << "ATPG key          " << hex(record.atpgKey, 4) << '\n';
}

void printChecks(const ProjectFileRead& read) {
    for (const ProjectCheck& check : projectChecks(read)) {
        const char* outcome = check.outcome == CheckOutcome::Pass   ? "pass"
                              : check.outcome == CheckOutcome::Fail ? "FAIL"
                                                                    : "not reached";
        std::printf("check %-18s%s\n", check.name, outcome);
    }
}

} // namespace

int runKdxSave(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {"--data", "--at", "--fill", "--set", "--steps", "--customer", "--isp"},
                 2, 2);
    checkWriterOptions(arguments);
    const std::string& out = arguments.operands[0];
    const std::wstring outPath = utf8::toWide(std::filesystem::absolute(out).string());
    if (!projectPathFits(outPath)) {
        throw CommandFailure{kExitCannotWrite,
                             out + ": a path of more than " +
                                 std::to_string(ZEPHLIN_PATH_CAPACITY - 1) +
                                 " characters; the project could not be opened from there"};
    }
    if (!prepareImages(workspace, arguments, arguments.operands[1])) {
        return exitStatus(workspace);
    }
    if (const auto customer = arguments.value("--customer")) {
        takeCustomerString(workspace, *customer);
    }
    const auto isp = arguments.value("--isp");
    const int ispPage = isp ? chooseIspCode(workspace, *isp) : kMainPage;

    HostServicesScope services(false, outPath);
    if (isp) {
        const uint16_t inserted = workspace.run(*makeInsertIsp(workspace, ispPage));
        if (inserted == ZEPHLIN_RESULT_CHECKSUM_ERROR && workspace.record().ispCodeSource == 1) {
            throw CommandFailure{kExitDamagedFile,
                                 *isp + ": a record of the ISP code file is damaged; "
                                        "the file is refused"};
        }
        if (inserted != ZEPHLIN_RESULT_PASS) {
            return exitStatus(workspace);
        }
    }
    workspace.run(*makeSaveKdx(workspace));
    return exitStatus(workspace);
}

int runKdxInfo(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {}, 1, 1);
    ZephlinContext& record = workspace.record();
    const std::string& file = arguments.operands[0];
    const ProjectFileRead read = readProjectFile(record, file);
    std::cout << "file              " << file << '\n';
    // A footer that fails its own checksum holds nothing worth showing.
    if (read.footer != ZEPHLIN_RESULT_OPEN_FILE_ERROR &&
        read.footer != ZEPHLIN_RESULT_KDX_FILE_CHECKSUM_ERROR) {
        printFooter(record, workspace.catalogue());
        if (workspace.catalogue().contains(record.chipIndex)) {
            std::cout << "options\n";
            printSettings(std::cout, workspace.catalogue().part(record.chipIndex), record);
        }
    }
    std::cout.flush();
    printChecks(read);
    const uint16_t result = read.result();
    std::printf("result            %s\n",
                utf8::fromWide(outcomeText(result).pick(workspace.language())).c_str());
    workspace.note(result);
    return exitStatus(workspace);
}

int runKdxForm(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {"--to", "--from", "--part-no"}, 2, 2);
    const std::string partNo = arguments.value("--part-no").value_or("");
    if (partNo.empty()) {
        throw UsageError{"kdx-form needs --part-no TEXT: the form names the part ordered"};
    }
    ZephlinContext& record = workspace.record();
    const std::string& file = arguments.operands[0];
    const std::string& out = arguments.operands[1];
    const ProjectFileRead read = readProjectFile(record, file);
    if (!read.passed() || !workspace.catalogue().contains(record.chipIndex)) {
        const uint16_t result =
            !read.passed() ? read.result() : uint16_t{ZEPHLIN_RESULT_KDX_PART_NOT_SUPPORTED};
        std::fprintf(stderr, "zephlin: %s: %s; no form is written\n", file.c_str(),
                     utf8::fromWide(outcomeText(result).pick(workspace.language())).c_str());
        workspace.note(result);
        return exitStatus(workspace);
    }
    // After a save the form names the project file without its folder.
    copyTextField(record.projectFile, ZEPHLIN_PATH_CAPACITY,
                  utf8::toWide(std::filesystem::path(file).filename().string()));
    storeFormAnswers(record, utf8::toWide(arguments.value("--to").value_or("")),
                     utf8::toWide(arguments.value("--from").value_or("")), utf8::toWide(partNo));
    const RequestFormPdf pdf = requestFormPdf(record, workspace.catalogue().part(record.chipIndex));
    if (!writeWholeFile(out, pdf.bytes)) {
        throw CommandFailure{kExitCannotWrite, out + ": the form cannot be written"};
    }
    // The page is still the form, but a text that shows "?" must not pass
    // unnoticed: the window's Print draws every character.
    for (const std::wstring& text : pdf.textsWithReplacements) {
        std::fprintf(stderr,
                     "zephlin: warning: %s: \"%s\" has characters the PDF's Courier font lacks; "
                     "they show as \"?\" (Print in Zephlin_AP draws them)\n",
                     out.c_str(), utf8::fromWide(text).c_str());
    }
    std::printf("request form of %s written to %s\n", file.c_str(), out.c_str());
    workspace.note(ZEPHLIN_RESULT_PASS);
    return exitStatus(workspace);
}

} // namespace zephlin::cli
