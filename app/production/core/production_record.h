// The production record: an SQLite database with one row per chip that a
// station programmed (when, which station and writer box, which part and
// image, which serial number, every step's outcome) and the serial numbers
// handed out so far. Several processes write it at once: each chip is its
// own short transaction, in WAL mode with full syncs, so a killed process
// loses no committed row and a number once handed out is never handed out
// again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;

namespace zephlin {

// Why the record cannot be used or written, in a sentence for the user.
struct RecordError {
    std::string message;
};

// Who programs which chip with what.
struct ChipIdentity {
    std::string station; // the computer
    std::string box;     // the writer box: its serial string or device node
    std::string run;     // the run that programmed several boxes at once
    std::string command; // "auto", "program", "verify"
    std::string part;
    std::string image; // the code file's name
    uint16_t imageChecksum = 0;
};

// A serial number to hand out: the next one of the text's series when it
// increments (never below first), else first itself.
struct SerialRequest {
    std::string text;
    uint32_t first = 0;
    bool increment = false;
};

struct StepRow {
    std::string name;
    uint16_t result = 0;
    uint32_t milliseconds = 0;
};

enum class ChipOutcome { Started, Pass, Fail, Stopped, Crashed };

// "started", "pass", "fail", "stopped", "crashed".
std::string_view outcomeText(ChipOutcome outcome);

struct ChipRow {
    int64_t id = 0;
    std::string started; // UTC, ISO 8601 with milliseconds
    std::string finished;
    ChipIdentity identity;
    std::optional<std::string> serialText;
    std::optional<uint32_t> serialNumber;
    std::string outcome;
    std::optional<uint16_t> result;
    std::optional<double> seconds;
    std::vector<StepRow> steps;
};

enum class RecordAccess {
    Write, // made when the file is missing or empty
    Read   // only looked at; the file must be a record already
};

class ProductionRecord {
public:
    // Opens the record. Throws RecordError for a file that is not an SQLite
    // database, a database of another program, and, to write, one that
    // cannot be written or a folder that cannot hold it; to read, a file
    // that is missing.
    explicit ProductionRecord(const std::string& path, RecordAccess access = RecordAccess::Write);
    ~ProductionRecord();
    ProductionRecord(const ProductionRecord&) = delete;
    ProductionRecord& operator=(const ProductionRecord&) = delete;

    const std::string& path() const { return path_; }

    struct Started {
        int64_t chip = 0;
        std::optional<uint32_t> serialNumber;
    };
    // The chip's row, "started", with its serial number handed out in the
    // same transaction. Throws RecordError (the series used up, a write
    // that failed).
    Started startChip(const ChipIdentity& identity, const std::optional<SerialRequest>& serial);
    // The chip's outcome, result code (none for a chip stopped before any
    // failure), steps and time, in one transaction.
    void finishChip(int64_t chip, ChipOutcome outcome, std::optional<uint16_t> result,
                    std::span<const StepRow> steps, uint32_t milliseconds);
    // Rows of a run's box still "started" get the outcome (a worker process
    // that ended without finishing them); returns how many.
    int closeUnfinished(const std::string& run, const std::string& box, ChipOutcome outcome);

    // Every row in the order the chips were started.
    std::vector<ChipRow> chips() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    // Opens the file (as a URI with the query, when one is given).
    void open(int flags, const std::string& uriQuery = {});

    std::string path_;
    std::unique_ptr<sqlite3, Closer> db_;
};

} // namespace zephlin
