#include "cli/station_cli.h"

#include "cli/cli_choices.h"
#include "cli/interrupt.h"
#include "cli/serial_options.h"
#include "cli/writer_setup.h"
#include "common/wide_format.h"
#include "production/core/station_run.h"

#include "support/utf8.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

namespace zephlin::cli {
namespace {

constexpr std::array<std::string_view, 5> kStationOptions{"--record", "--station", "--gang-run",
                                                          "--all-writers", "--box-timeout"};
constexpr std::array<std::string_view, 5> kSerialOptions{"--serial", "--number", "--address",
                                                         "--increment", "--area"};

// A CSV field, quoted when it holds a separator, a quote or a line end.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string hexText(uint32_t value, int digits) {
    return utf8::fromWide(upperHex(value, digits));
}

std::string secondsText(uint32_t milliseconds) {
    return utf8::fromWide(secondsWithThreeDecimals(milliseconds));
}

std::string serialOf(const ChipRow& row) {
    if (!row.serialNumber) {
        return "";
    }
    return row.serialText.value_or("") + " 0x" + hexText(*row.serialNumber, 8);
}

std::string stepsOf(const ChipRow& row) {
    std::string text;
    for (const StepRow& step : row.steps) {
        if (!text.empty()) {
            text += "; ";
        }
        text +=
            step.name + "=" + std::to_string(step.result) + "/" + secondsText(step.milliseconds);
    }
    return text;
}

// One row of the record as its columns' texts.
std::vector<std::string> columnsOf(const ChipRow& row) {
    return {std::to_string(row.id),
            row.started,
            row.finished,
            row.identity.station,
            row.identity.box,
            row.identity.run,
            row.identity.command,
            row.identity.part,
            row.identity.image,
            hexText(row.identity.imageChecksum, 4),
            serialOf(row),
            row.outcome,
            row.result ? std::to_string(*row.result) : "",
            row.seconds ? secondsText(static_cast<uint32_t>(std::lround(*row.seconds * 1000.0)))
                        : "",
            stepsOf(row)};
}

const std::vector<std::string> kColumns{"id",     "started", "finished", "station", "box",
                                        "run",    "command", "part",     "image",   "checksum",
                                        "serial", "outcome", "result",   "seconds", "steps"};

void printCsv(const std::vector<ChipRow>& rows) {
    const auto printLine = [](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::cout << (i == 0 ? "" : ",") << csvField(fields[i]);
        }
        std::cout << "\r\n";
    };
    printLine(kColumns);
    for (const ChipRow& row : rows) {
        printLine(columnsOf(row));
    }
}

// The columns that fit a terminal, each as wide as its widest text; the
// steps follow on a line of their own.
void printTable(const std::vector<ChipRow>& rows) {
    constexpr std::array kShown{0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
    std::vector<std::vector<std::string>> lines{kColumns};
    for (const ChipRow& row : rows) {
        lines.push_back(columnsOf(row));
    }
    std::array<std::size_t, kShown.size()> widths{};
    for (const auto& line : lines) {
        for (std::size_t k = 0; k < kShown.size(); ++k) {
            widths[k] = std::max(widths[k], line[static_cast<std::size_t>(kShown[k])].size());
        }
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::string text;
        for (std::size_t k = 0; k < kShown.size(); ++k) {
            std::string cell = lines[l][static_cast<std::size_t>(kShown[k])];
            if (k + 1 < kShown.size()) {
                cell.resize(widths[k] + 2, ' ');
            }
            text += cell;
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        std::cout << text << '\n';
        const std::string& steps = lines[l].back();
        if (l > 0 && !steps.empty()) {
            std::cout << "    " << steps << '\n';
        }
    }
}

} // namespace

void requireChipShape(const Arguments& arguments, std::initializer_list<std::string_view> own,
                      bool serialNumbers) {
    std::vector<std::string_view> options(own);
    options.insert(options.end(), kStationOptions.begin(), kStationOptions.end());
    if (serialNumbers) {
        options.insert(options.end(), kSerialOptions.begin(), kSerialOptions.end());
    }
    requireShape(arguments, std::span<const std::string_view>(options), 1, 1);
}

void requireRecordForNumbers(const Arguments& arguments) {
    if (arguments.has("--increment") && !arguments.has("--record")) {
        throw UsageError{"--increment needs --record FILE.db, which hands out the numbers"};
    }
}

std::unique_ptr<ProductionRecord> openChosenRecord(const Arguments& arguments) {
    const auto path = arguments.value("--record");
    if (!path) {
        return nullptr;
    }
    try {
        return std::make_unique<ProductionRecord>(*path);
    } catch (const RecordError& error) {
        throw CommandFailure{kExitCannotWrite, "production record: " + error.message};
    }
}

int runChipCommand(Workspace& workspace, const Arguments& arguments, const std::string& command,
                   const std::function<bool()>& operations) {
    if (arguments.has("--box-timeout")) {
        throw UsageError{"--box-timeout needs --all-writers"};
    }
    requireRecordForNumbers(arguments);
    const std::unique_ptr<ProductionRecord> record = openChosenRecord(arguments);
    const std::string& file = arguments.operands[0];
    if (!prepareImages(workspace, arguments, file)) {
        return exitStatus(workspace);
    }
    StationChip chip;
    chip.serial = chosenSerialScheme(workspace, arguments);
    if (record) {
        chip.record = record.get();
        chip.identity =
            workspaceChipIdentity(workspace, std::filesystem::path(file).filename().string());
        chip.identity.station = arguments.value("--station").value_or(stationName());
        chip.identity.box = chosenBoxLabel(arguments);
        chip.identity.run = arguments.value("--gang-run").value_or(runName());
        chip.identity.command = command;
    }
    WriterSetup writer(arguments);
    bool ranToEnd = true;
    try {
        ranToEnd = runStationChip(workspace, chip, operations);
    } catch (const RecordError& error) {
        std::fprintf(stderr, "zephlin: production record: %s\n", error.message.c_str());
        const int status = writer.finish(exitStatus(workspace));
        return status != 0 ? status : kExitCannotWrite;
    }
    const int status = writer.finish(exitStatus(workspace));
    if (!ranToEnd) {
        std::fputs("zephlin: stopped as asked; the steps after the last one shown did not run\n",
                   stderr);
        return kExitStopped;
    }
    return status;
}

int runRecord(Workspace& /*workspace*/, const Arguments& arguments) {
    requireShape(arguments, {"--csv"}, 1, 1);
    const std::string& path = arguments.operands[0];
    std::vector<ChipRow> rows;
    try {
        rows = ProductionRecord(path, RecordAccess::Read).chips();
    } catch (const RecordError& error) {
        throw CommandFailure{kExitNoInput, "production record: " + error.message};
    }
    if (arguments.has("--csv")) {
        printCsv(rows);
    } else {
        printTable(rows);
    }
    return 0;
}

} // namespace zephlin::cli
