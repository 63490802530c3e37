#include "cli/gang_cli.h"

#include "cli/cli_choices.h"
#include "cli/console_workspace.h"
#include "cli/interrupt.h"
#include "cli/serial_options.h"
#include "cli/station_cli.h"
#include "cli/worker_processes.h"
#include "cli/writer_setup.h"
#include "production/core/station_run.h"
#include "shell/core/message_table.h"

#include "support/utf8.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zephlin::cli {
namespace {

// A box that has not finished after this long is stopped.
constexpr uint32_t kDefaultBoxTimeoutSeconds = 600;

// A stream into memory, for a log that is shown only when needed.
class MemoryStream {
public:
    MemoryStream() : stream_(open_memstream(&data_, &size_)) {
        if (stream_ == nullptr) {
            throw CommandFailure{kExitInternal, "no memory for the log"};
        }
    }
    ~MemoryStream() {
        std::fclose(stream_);
        std::free(data_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* get() const { return stream_; }
    std::string text() const {
        std::fflush(stream_);
        return {data_, size_};
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

uint32_t boxTimeout(const Arguments& arguments) {
    const auto text = arguments.value("--box-timeout");
    if (!text) {
        return kDefaultBoxTimeoutSeconds;
    }
    const auto seconds = parseNumber(*text);
    if (!seconds || *seconds == 0) {
        throw UsageError{"--box-timeout takes a number of seconds above 0, not " + *text};
    }
    return *seconds;
}

// What every worker would check before its writer, checked once: the files
// load, the options hold. The log of the check is shown only when it fails.
// Returns the exit status of a failed load, or 0.
int checkOnce(const Arguments& arguments, Language language) {
    const MemoryStream log;
    ConsoleWorkspace console(language, log.get());
    Workspace& workspace = console.workspace();
    if (!prepareImages(workspace, arguments, arguments.operands[0])) {
        std::fputs(log.text().c_str(), stdout);
        return exitStatus(workspace);
    }
    chosenSerialScheme(workspace, arguments);
    return 0;
}

// The table's text for how a box ended.
std::string resultText(const WorkerEnd& end, Language language) {
    if (end.timedOut) {
        return "stopped: no end within --box-timeout";
    }
    if (!end.exitStatus) {
        return "crashed (signal " + std::to_string(end.signal) + ")";
    }
    const int status = *end.exitStatus;
    if (status == 0) {
        return utf8::fromWide(passText().pick(language));
    }
    if (status < kExitUsage) {
        return utf8::fromWide(failureText(static_cast<uint16_t>(status + 100)).pick(language));
    }
    switch (status) {
    case kExitUsage:
        return "usage error";
    case kExitDamagedFile:
        return "code file damaged or empty";
    case kExitNoInput:
        return "input missing";
    case kExitCannotWrite:
        return "output not written";
    case kExitStopped:
        return "stopped as asked";
    default:
        return "internal error";
    }
}

// A box's exit status as the gang's: what it exited with, 70 when it did
// not exit on its own.
int statusOf(const WorkerEnd& end) {
    return end.exitStatus && !end.timedOut ? *end.exitStatus : kExitInternal;
}

void printSummary(const std::vector<WorkerEnd>& ends, Language language) {
    std::size_t labelWidth = 3;
    std::size_t resultWidth = 6;
    std::vector<std::string> results;
    for (const WorkerEnd& end : ends) {
        results.push_back(resultText(end, language));
        labelWidth = std::max(labelWidth, end.label.size());
        resultWidth = std::max(resultWidth, results.back().size());
    }
    const auto width = [](std::size_t w) { return static_cast<int>(w); };
    std::printf("\n%-*s  %-*s  %4s  %s\n", width(labelWidth), "Box", width(resultWidth), "Result",
                "Exit", "Time");
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const WorkerEnd& end = ends[k];
        std::printf("%-*s  %-*s  %4d  %.3f\"\n", width(labelWidth), end.label.c_str(),
                    width(resultWidth), results[k].c_str(), statusOf(end),
                    end.milliseconds / 1000.0);
    }
    std::fflush(stdout);
}

} // namespace

int runOnAllWriters(const Workspace& workspace, const Arguments& arguments) {
    if (arguments.has("--writer-path") || arguments.has("--writer-serial")) {
        throw UsageError{"--all-writers runs on every box; --writer-path and --writer-serial "
                         "choose one"};
    }
    const uint32_t timeout = boxTimeout(arguments);
    requireRecordForNumbers(arguments);
    if (const int failed = checkOnce(arguments, workspace.language()); failed != 0) {
        return failed;
    }
    const std::unique_ptr<ProductionRecord> record = openChosenRecord(arguments);
    const std::vector<StationBox> boxes = stationBoxes(arguments);
    if (boxes.empty()) {
        throw CommandFailure{ZEPHLIN_RESULT_NO_WRITER - 100, "no writer box"};
    }

    Arguments common = arguments;
    common.remove("--all-writers");
    common.remove("--box-timeout");
    if (!common.has("--gang-run")) {
        common.add("--gang-run", runName());
    }
    const std::string run = *common.value("--gang-run");
    std::vector<WorkerSpec> specs;
    for (const StationBox& box : boxes) {
        Arguments own = common;
        if (!box.option.empty()) {
            own.add(box.option, box.value);
        }
        specs.push_back({box.label, own.words()});
    }
    std::fprintf(stderr, "zephlin: %s on %zu writer box%s at once\n", arguments.command.c_str(),
                 boxes.size(), boxes.size() == 1 ? "" : "es");

    const std::vector<WorkerEnd> ends = runWorkers(specs, {timeout, InterruptScope::requested});
    bool recorded = true;
    if (record) {
        try {
            for (const WorkerEnd& end : ends) {
                if (!end.exitStatus || end.timedOut) {
                    record->closeUnfinished(run, end.label, ChipOutcome::Crashed);
                }
            }
        } catch (const RecordError& error) {
            std::fprintf(stderr, "zephlin: production record: %s\n", error.message.c_str());
            recorded = false;
        }
    }
    printSummary(ends, workspace.language());
    for (const WorkerEnd& end : ends) {
        if (statusOf(end) != 0) {
            return InterruptScope::requested() ? kExitStopped : statusOf(end);
        }
    }
    return recorded ? 0 : kExitCannotWrite;
}

} // namespace zephlin::cli
