#include "cli/device_cli.h"

#include "buffer/core/save_buffer_command.h"
#include "cli/cli_choices.h"
#include "cli/gang_cli.h"
#include "cli/option_assignments.h"
#include "cli/station_cli.h"
#include "cli/writer_setup.h"
#include "shell/core/auto_sequence.h"

#include <iostream>

namespace zephlin::cli {
namespace {

// Runs one command on the selected writer.
int runOne(Workspace& workspace, const Arguments& arguments, std::unique_ptr<Command> command) {
    WriterSetup writer(arguments);
    workspace.run(*command);
    return writer.finish(exitStatus(workspace));
}

int runOnPart(Workspace& workspace, const Arguments& arguments,
              std::unique_ptr<Command> (*make)(Workspace&)) {
    requireShape(arguments, {}, 0, 0);
    selectChosenPart(workspace, arguments);
    return runOne(workspace, arguments, make(workspace));
}

int runOnAreas(Workspace& workspace, const Arguments& arguments,
               std::unique_ptr<Command> (*make)(Workspace&, Areas)) {
    requireShape(arguments, {"--area"}, 0, 0);
    selectChosenPart(workspace, arguments);
    return runOne(workspace, arguments, make(workspace, chosenAreas(workspace, arguments)));
}

void printOptionsRead(Workspace& workspace, const ZephlinContext& read) {
    printSettings(std::cout, workspace.part(), read);
    std::cout.flush();
}

} // namespace

int runCheckId(Workspace& workspace, const Arguments& arguments) {
    return runOnPart(workspace, arguments, makeCheckId);
}

int runErase(Workspace& workspace, const Arguments& arguments) {
    return runOnAreas(workspace, arguments, makeErase);
}

int runBlankCheck(Workspace& workspace, const Arguments& arguments) {
    return runOnAreas(workspace, arguments, makeBlankCheck);
}

int runWholeChipErase(Workspace& workspace, const Arguments& arguments) {
    return runOnPart(workspace, arguments, makeWholeChipErase);
}

int runReadChecksum(Workspace& workspace, const Arguments& arguments) {
    return runOnPart(workspace, arguments, makeReadChecksum);
}

int runReadOptions(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {}, 0, 0);
    selectChosenPart(workspace, arguments);
    ZephlinContext read{};
    bool passed = false;
    const int status =
        runOne(workspace, arguments, makeReadOptions(workspace, [&](const ZephlinContext& scratch) {
                   read = scratch;
                   passed = true;
               }));
    if (passed) {
        printOptionsRead(workspace, read);
    }
    return status;
}

int runWriteOptions(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {"--set"}, 0, 0);
    selectChosenPart(workspace, arguments);
    applySetOptions(workspace, arguments);
    return runOne(workspace, arguments, makeWriteOptions(workspace));
}

namespace {

// program and verify: one command over both areas, on one box or on all.
int runOnImages(Workspace& workspace, const Arguments& arguments, const std::string& name,
                std::unique_ptr<Command> (*make)(Workspace&, Areas), bool serialNumbers) {
    requireChipShape(arguments, {"--data", "--at", "--fill"}, serialNumbers);
    if (arguments.has("--all-writers")) {
        return runOnAllWriters(workspace, arguments);
    }
    return runChipCommand(workspace, arguments, name, [&] {
        workspace.run(*make(workspace, {true, true}));
        return true;
    });
}

} // namespace

int runProgram(Workspace& workspace, const Arguments& arguments) {
    return runOnImages(workspace, arguments, "program", makeProgram, true);
}

int runVerify(Workspace& workspace, const Arguments& arguments) {
    return runOnImages(workspace, arguments, "verify", makeVerify, false);
}

int runAuto(Workspace& workspace, const Arguments& arguments) {
    requireChipShape(arguments, {"--data", "--at", "--fill", "--steps", "--set"}, true);
    if (arguments.has("--all-writers")) {
        return runOnAllWriters(workspace, arguments);
    }
    return runChipCommand(workspace, arguments, "auto", [&] { return runAutoSequence(workspace); });
}

int runDump(Workspace& workspace, const Arguments& arguments) {
    requireShape(arguments, {"--data"}, 1, 1);
    selectChosenPart(workspace, arguments);
    const bool withSecond = arguments.has("--data");
    if (withSecond && workspace.part().secondAreaSize == 0) {
        throw UsageError{"this part has no second area for --data"};
    }
    ZephlinContext read{};
    bool passed = false;
    int status = 0;
    {
        WriterSetup writer(arguments);
        const auto command =
            makeDumpTarget(workspace, [&](const ZephlinContext& scratch, DumpResult& areas) {
                takeDump(workspace, scratch, areas);
                read = scratch;
                passed = true;
            });
        workspace.run(*command);
        status = writer.finish(exitStatus(workspace));
    }
    if (!passed) {
        return status;
    }
    printOptionsRead(workspace, read);
    bool written = saveBuffer(workspace, kMainPage, arguments.operands[0]);
    if (withSecond) {
        written = saveBuffer(workspace, kSecondPage, *arguments.value("--data")) && written;
    }
    return written ? status : kExitCannotWrite;
}

} // namespace zephlin::cli
