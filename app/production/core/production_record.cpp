#include "production/core/production_record.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>

namespace zephlin {
namespace {

// "ZEPL": marks a database as Zephlin's production record.
constexpr int32_t kApplicationId = 0x5A45504C;
constexpr int32_t kRecordVersion = 1;
// Several stations' processes take turns; a turn is one chip's short write.
constexpr int kBusyMilliseconds = 60'000;

constexpr const char* kSchema = R"(
CREATE TABLE chip(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    started TEXT NOT NULL,
    finished TEXT,
    station TEXT NOT NULL,
    box TEXT NOT NULL,
    run TEXT NOT NULL,
    command TEXT NOT NULL,
    part TEXT NOT NULL,
    image TEXT NOT NULL,
    image_checksum INTEGER NOT NULL,
    serial_text TEXT,
    serial_number INTEGER,
    serial_increments INTEGER NOT NULL DEFAULT 0,
    outcome TEXT NOT NULL,
    result INTEGER,
    seconds REAL);
CREATE UNIQUE INDEX chip_serial ON chip(serial_text, serial_number) WHERE serial_increments = 1;
CREATE INDEX chip_run_box ON chip(run, box);
CREATE TABLE step(
    chip INTEGER NOT NULL REFERENCES chip(id),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    result INTEGER NOT NULL,
    seconds REAL NOT NULL,
    PRIMARY KEY (chip, position));
CREATE TABLE serial_series(
    text TEXT PRIMARY KEY,
    next INTEGER NOT NULL);
PRAGMA application_id = 1514491980;
PRAGMA user_version = 1;
)";
static_assert(kApplicationId == 1514491980);

constexpr const char* kNow = "strftime('%Y-%m-%dT%H:%M:%fZ', 'now')";

[[noreturn]] void fail(sqlite3* db, const std::string& path, const std::string& doing) {
    throw RecordError{path + ": " + doing + ": " + sqlite3_errmsg(db)};
}

void execute(sqlite3* db, const std::string& path, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(db, path, "cannot be written");
    }
}

// One prepared statement for the length of a call.
class Statement {
public:
    Statement(sqlite3* db, const std::string& path, const std::string& sql) : db_(db), path_(path) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            fail(db_, path_, "cannot be read");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const std::string& text) {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    Statement& bind(int index, double value) {
        check(sqlite3_bind_double(statement_, index, value));
        return *this;
    }
    Statement& bindNull(int index) {
        check(sqlite3_bind_null(statement_, index));
        return *this;
    }

    // True while rows come; false once the statement is done.
    bool step() {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW) {
            return true;
        }
        if (status != SQLITE_DONE) {
            fail(db_, path_, "cannot be written");
        }
        return false;
    }

    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        const int length = sqlite3_column_bytes(statement_, column);
        return bytes == nullptr ? std::string()
                                : std::string(reinterpret_cast<const char*>(bytes),
                                              static_cast<std::size_t>(length));
    }

private:
    void check(int status) const {
        if (status != SQLITE_OK) {
            fail(db_, path_, "cannot be written");
        }
    }

    sqlite3* db_;
    const std::string& path_;
    sqlite3_stmt* statement_ = nullptr;
};

// A write transaction that takes the database's write lock at once (so that
// a number read inside it cannot be handed out by another process) and rolls
// back unless committed.
class WriteTransaction {
public:
    WriteTransaction(sqlite3* db, const std::string& path) : db_(db), path_(path) {
        execute(db_, path_, "BEGIN IMMEDIATE");
    }
    ~WriteTransaction() {
        if (!committed_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit() {
        execute(db_, path_, "COMMIT");
        committed_ = true;
    }

private:
    sqlite3* db_;
    const std::string& path_;
    bool committed_ = false;
};

int64_t pragmaValue(sqlite3* db, const std::string& path, const char* pragma) {
    Statement statement(db, path, std::string("PRAGMA ") + pragma);
    return statement.step() ? statement.integer(0) : 0;
}

std::string pragmaText(sqlite3* db, const std::string& path, const char* pragma) {
    Statement statement(db, path, std::string("PRAGMA ") + pragma);
    return statement.step() ? statement.text(0) : std::string();
}

// A path as the path of a file: URI, every byte but the unreserved ones
// percent-encoded.
std::string uriEscaped(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += c;
        } else {
            std::array<char, 4> hex{};
            std::snprintf(hex.data(), hex.size(), "%%%02X", byte);
            escaped += hex.data();
        }
    }
    return escaped;
}

bool holdsTables(sqlite3* db, const std::string& path) {
    Statement statement(db, path, "SELECT count(*) FROM sqlite_master");
    return statement.step() && statement.integer(0) > 0;
}

// Whether the database is a record of this version: false for a new, empty
// one; RecordError for another program's database or another version.
bool isRecord(sqlite3* db, const std::string& path) {
    const int64_t application = pragmaValue(db, path, "application_id");
    if (application == 0 && !holdsTables(db, path)) {
        return false;
    }
    if (application != kApplicationId) {
        throw RecordError{path + " is an SQLite database of another program, not a production "
                                 "record"};
    }
    const int64_t version = pragmaValue(db, path, "user_version");
    if (version != kRecordVersion) {
        throw RecordError{path + " is a production record of another Zephlin version (" +
                          std::to_string(version) + ")"};
    }
    return true;
}

// Makes the tables of a new record, or checks that an existing database is
// one; inside a write transaction, so that two processes making the same new
// record do not both make it.
void prepareSchema(sqlite3* db, const std::string& path) {
    WriteTransaction transaction(db, path);
    if (!isRecord(db, path)) {
        execute(db, path, kSchema);
    }
    transaction.commit();
}

} // namespace

std::string_view outcomeText(ChipOutcome outcome) {
    switch (outcome) {
    case ChipOutcome::Started:
        return "started";
    case ChipOutcome::Pass:
        return "pass";
    case ChipOutcome::Fail:
        return "fail";
    case ChipOutcome::Stopped:
        return "stopped";
    case ChipOutcome::Crashed:
        return "crashed";
    }
    return "fail";
}

void ProductionRecord::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

ProductionRecord::ProductionRecord(const std::string& path, RecordAccess access) : path_(path) {
    const bool writing = access == RecordAccess::Write;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!writing && !std::filesystem::exists(status)) {
        throw RecordError{path + " does not exist"};
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw RecordError{path + " is not a regular file"};
    }
    open(writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    sqlite3* db = db_.get();
    // SQLite opens a file it may not write for reading alone.
    if (writing && sqlite3_db_readonly(db, "main") == 1) {
        throw RecordError{path + " is read-only; a production record must be writable"};
    }
    int read = sqlite3_exec(db, "PRAGMA application_id", nullptr, nullptr, nullptr);
    if (!writing && (read & 0xFF) == SQLITE_CANTOPEN) {
        // A record on a medium that cannot be written (a copy on a read-only
        // mount) cannot have its write-ahead log opened; nothing writes it,
        // so it is read as it is.
        open(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "?immutable=1");
        db = db_.get();
        read = sqlite3_exec(db, "PRAGMA application_id", nullptr, nullptr, nullptr);
    }
    if (read != SQLITE_OK) {
        if ((read & 0xFF) == SQLITE_NOTADB) {
            throw RecordError{path + " is not an SQLite database"};
        }
        fail(db, path_, "cannot be read");
    }
    if (!writing) {
        if (!isRecord(db, path_)) {
            throw RecordError{path + " holds no production record"};
        }
        return;
    }
    if (pragmaText(db, path_, "journal_mode = WAL") != "wal") {
        throw RecordError{path + ": cannot be written: the write-ahead log cannot be made"};
    }
    // Every committed chip survives a power cut as well as a killed process.
    execute(db, path_, "PRAGMA synchronous = FULL");
    execute(db, path_, "PRAGMA foreign_keys = ON");
    prepareSchema(db, path_);
}

ProductionRecord::~ProductionRecord() = default;

void ProductionRecord::open(int flags, const std::string& uriQuery) {
    std::string name = path_;
    if (!uriQuery.empty()) {
        name = "file:" + uriEscaped(path_) + uriQuery;
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    db_.reset(db);
    if (opened != SQLITE_OK) {
        fail(db, path_, "cannot be opened");
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    sqlite3_extended_result_codes(db, 1);
}

ProductionRecord::Started ProductionRecord::startChip(const ChipIdentity& identity,
                                                      const std::optional<SerialRequest>& serial) {
    sqlite3* db = db_.get();
    WriteTransaction transaction(db, path_);
    Started started;
    if (serial) {
        int64_t number = serial->first;
        if (serial->increment) {
            Statement next(db, path_, "SELECT next FROM serial_series WHERE text = ?1");
            next.bind(1, serial->text);
            if (next.step()) {
                number = std::max(number, next.integer(0));
            }
            if (number > std::numeric_limits<uint32_t>::max()) {
                throw RecordError{"the serial numbers of \"" + serial->text + "\" are used up"};
            }
            Statement advance(db, path_,
                              "INSERT INTO serial_series(text, next) VALUES(?1, ?2) "
                              "ON CONFLICT(text) DO UPDATE SET next = excluded.next");
            advance.bind(1, serial->text).bind(2, number + 1).step();
        }
        started.serialNumber = static_cast<uint32_t>(number);
    }
    Statement insert(db, path_,
                     std::string("INSERT INTO chip(started, station, box, run, command, part, "
                                 "image, image_checksum, serial_text, serial_number, "
                                 "serial_increments, outcome) VALUES(") +
                         kNow + ", ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 'started')");
    insert.bind(1, identity.station)
        .bind(2, identity.box)
        .bind(3, identity.run)
        .bind(4, identity.command)
        .bind(5, identity.part)
        .bind(6, identity.image)
        .bind(7, int64_t{identity.imageChecksum});
    if (serial) {
        insert.bind(8, serial->text).bind(9, int64_t{*started.serialNumber});
    } else {
        insert.bindNull(8).bindNull(9);
    }
    insert.bind(10, int64_t{serial && serial->increment ? 1 : 0}).step();
    started.chip = sqlite3_last_insert_rowid(db);
    transaction.commit();
    return started;
}

void ProductionRecord::finishChip(int64_t chip, ChipOutcome outcome, std::optional<uint16_t> result,
                                  std::span<const StepRow> steps, uint32_t milliseconds) {
    sqlite3* db = db_.get();
    WriteTransaction transaction(db, path_);
    Statement update(db, path_,
                     std::string("UPDATE chip SET finished = ") + kNow +
                         ", outcome = ?1, result = ?2, seconds = ?3 WHERE id = ?4");
    update.bind(1, std::string(outcomeText(outcome)));
    if (result) {
        update.bind(2, int64_t{*result});
    } else {
        update.bindNull(2);
    }
    update.bind(3, milliseconds / 1000.0).bind(4, chip).step();
    int64_t position = 0;
    for (const StepRow& row : steps) {
        Statement insert(db, path_,
                         "INSERT INTO step(chip, position, name, result, seconds) "
                         "VALUES(?1, ?2, ?3, ?4, ?5)");
        insert.bind(1, chip)
            .bind(2, position++)
            .bind(3, row.name)
            .bind(4, int64_t{row.result})
            .bind(5, row.milliseconds / 1000.0)
            .step();
    }
    transaction.commit();
}

int ProductionRecord::closeUnfinished(const std::string& run, const std::string& box,
                                      ChipOutcome outcome) {
    sqlite3* db = db_.get();
    WriteTransaction transaction(db, path_);
    Statement update(db, path_,
                     std::string("UPDATE chip SET finished = ") + kNow +
                         ", outcome = ?1 WHERE run = ?2 AND box = ?3 AND outcome = 'started'");
    update.bind(1, std::string(outcomeText(outcome))).bind(2, run).bind(3, box).step();
    const int changed = sqlite3_changes(db);
    transaction.commit();
    return changed;
}

std::vector<ChipRow> ProductionRecord::chips() const {
    sqlite3* db = db_.get();
    std::vector<ChipRow> rows;
    std::map<int64_t, std::size_t> byId;
    Statement chips(db, path_,
                    "SELECT id, started, coalesce(finished, ''), station, box, run, command, part, "
                    "image, image_checksum, serial_text, serial_number, outcome, result, seconds "
                    "FROM chip ORDER BY id");
    while (chips.step()) {
        ChipRow row;
        row.id = chips.integer(0);
        row.started = chips.text(1);
        row.finished = chips.text(2);
        row.identity = {chips.text(3),
                        chips.text(4),
                        chips.text(5),
                        chips.text(6),
                        chips.text(7),
                        chips.text(8),
                        static_cast<uint16_t>(chips.integer(9))};
        if (!chips.isNull(10)) {
            row.serialText = chips.text(10);
        }
        if (!chips.isNull(11)) {
            row.serialNumber = static_cast<uint32_t>(chips.integer(11));
        }
        row.outcome = chips.text(12);
        if (!chips.isNull(13)) {
            row.result = static_cast<uint16_t>(chips.integer(13));
        }
        if (!chips.isNull(14)) {
            row.seconds = chips.real(14);
        }
        byId[row.id] = rows.size();
        rows.push_back(std::move(row));
    }
    Statement steps(db, path_,
                    "SELECT chip, name, result, seconds FROM step ORDER BY chip, position");
    while (steps.step()) {
        const auto found = byId.find(steps.integer(0));
        if (found == byId.end()) {
            continue;
        }
        rows[found->second].steps.push_back(
            {steps.text(1), static_cast<uint16_t>(steps.integer(2)),
             static_cast<uint32_t>(std::lround(steps.real(3) * 1000.0))});
    }
    return rows;
}

} // namespace zephlin
