// The production record: rows that survive reopening, serial numbers that
// never repeat (across reopening, several writers at once and a series that
// runs out), and files that are refused before anything is written.
#include "production/core/production_record.h"

#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zephlin {
namespace {

using testing::TemporaryFolder;

ChipIdentity identity(const std::string& box) {
    return {"station-1", box, "run-1", "auto", "Nerel A1(3V)", "app.hex", 0xC070};
}

SerialRequest series(const std::string& text, uint32_t first) {
    return {text, first, true};
}

std::string messageOf(const std::string& path, RecordAccess access = RecordAccess::Write) {
    try {
        ProductionRecord record(path, access);
    } catch (const RecordError& error) {
        return error.message;
    }
    return {};
}

TEST(ProductionRecord, ARowKeepsWhatWasRecordedAcrossReopening) {
    TemporaryFolder folder;
    const std::string path = folder.file("prod.db");
    {
        ProductionRecord record(path);
        const auto started = record.startChip(identity("SIM-1"), series("SN-", 0x10));
        EXPECT_EQ(started.serialNumber, 0x10u);
        const std::vector<StepRow> steps{{"WholeChip Erase", 101, 20}, {"Verify", 118, 1234}};
        record.finishChip(started.chip, ChipOutcome::Fail, 118, steps, 1500);
        record.startChip(identity("SIM-2"), std::nullopt);
    }
    const std::vector<ChipRow> rows = ProductionRecord(path, RecordAccess::Read).chips();
    ASSERT_EQ(rows.size(), 2u);
    const ChipRow& first = rows[0];
    EXPECT_EQ(first.identity.station, "station-1");
    EXPECT_EQ(first.identity.box, "SIM-1");
    EXPECT_EQ(first.identity.imageChecksum, 0xC070);
    EXPECT_EQ(first.serialText, "SN-");
    EXPECT_EQ(first.serialNumber, 0x10u);
    EXPECT_EQ(first.outcome, "fail");
    EXPECT_EQ(first.result, 118);
    EXPECT_DOUBLE_EQ(*first.seconds, 1.5);
    ASSERT_EQ(first.steps.size(), 2u);
    EXPECT_EQ(first.steps[1].name, "Verify");
    EXPECT_EQ(first.steps[1].result, 118);
    EXPECT_EQ(first.steps[1].milliseconds, 1234u);
    EXPECT_FALSE(first.finished.empty());
    // A chip whose run never ended stays "started", without a result.
    EXPECT_EQ(rows[1].outcome, "started");
    EXPECT_FALSE(rows[1].result);
    EXPECT_FALSE(rows[1].serialNumber);
    EXPECT_TRUE(rows[1].finished.empty());
}

TEST(ProductionRecord, NumbersGoOnFromWhereTheLastRunStopped) {
    TemporaryFolder folder;
    const std::string path = folder.file("prod.db");
    {
        ProductionRecord record(path);
        EXPECT_EQ(record.startChip(identity("a"), series("SN-", 1)).serialNumber, 1u);
        EXPECT_EQ(record.startChip(identity("a"), series("SN-", 1)).serialNumber, 2u);
        // Another text is a series of its own.
        EXPECT_EQ(record.startChip(identity("a"), series("LOT-", 1)).serialNumber, 1u);
    }
    ProductionRecord record(path);
    // The first number the run asks for never takes a series back...
    EXPECT_EQ(record.startChip(identity("a"), series("SN-", 1)).serialNumber, 3u);
    // ...but may move it on.
    EXPECT_EQ(record.startChip(identity("a"), series("SN-", 100)).serialNumber, 100u);
    EXPECT_EQ(record.startChip(identity("a"), series("SN-", 1)).serialNumber, 101u);
    // A number that does not go up is the same on every chip.
    const SerialRequest fixed{"SN-", 7, false};
    EXPECT_EQ(record.startChip(identity("a"), fixed).serialNumber, 7u);
    EXPECT_EQ(record.startChip(identity("a"), fixed).serialNumber, 7u);
}

TEST(ProductionRecord, ASeriesThatRunsOutIsRefusedWithoutARow) {
    TemporaryFolder folder;
    ProductionRecord record(folder.file("prod.db"));
    EXPECT_EQ(record.startChip(identity("a"), series("SN-", 0xFFFFFFFF)).serialNumber, 0xFFFFFFFFu);
    EXPECT_THROW(record.startChip(identity("a"), series("SN-", 1)), RecordError);
    EXPECT_EQ(record.chips().size(), 1u);
}

TEST(ProductionRecord, WritersAtTheSameTimeNeverShareANumber) {
    TemporaryFolder folder;
    const std::string path = folder.file("prod.db");
    ProductionRecord(path).startChip(identity("setup"), std::nullopt);
    constexpr int kWriters = 4;
    constexpr int kChips = 40;
    // Separate processes, each with its own connection, as the boxes of a
    // station are.
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                ProductionRecord record(path);
                for (int chip = 0; chip < kChips; ++chip) {
                    const auto started = record.startChip(identity("SIM-" + std::to_string(writer)),
                                                          series("SN-", 1));
                    record.finishChip(started.chip, ChipOutcome::Pass, 101, {}, 1);
                }
            } catch (const RecordError&) {
                status = 1;
            }
            _exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<uint32_t> numbers;
    for (const ChipRow& row : ProductionRecord(path, RecordAccess::Read).chips()) {
        if (row.serialNumber) {
            EXPECT_EQ(row.outcome, "pass");
            numbers.insert(*row.serialNumber);
        }
    }
    EXPECT_EQ(numbers.size(), std::size_t{kWriters * kChips});
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(*numbers.rbegin(), uint32_t{kWriters * kChips});
}

TEST(ProductionRecord, UnfinishedRowsOfABoxThatCrashedAreClosed) {
    TemporaryFolder folder;
    ProductionRecord record(folder.file("prod.db"));
    record.startChip(identity("SIM-1"), std::nullopt);
    const auto passed = record.startChip(identity("SIM-2"), std::nullopt);
    record.finishChip(passed.chip, ChipOutcome::Pass, 101, {}, 5);
    record.startChip(identity("SIM-2"), std::nullopt);
    EXPECT_EQ(record.closeUnfinished("run-1", "SIM-2", ChipOutcome::Crashed), 1);
    EXPECT_EQ(record.closeUnfinished("run-2", "SIM-1", ChipOutcome::Crashed), 0);
    const auto rows = record.chips();
    EXPECT_EQ(rows[0].outcome, "started");
    EXPECT_EQ(rows[1].outcome, "pass");
    EXPECT_EQ(rows[2].outcome, "crashed");
}

// Makes a database as another program (or another version) leaves it.
void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(ProductionRecord, FilesThatAreNoRecordAreRefusedAndLeftAlone) {
    TemporaryFolder folder;
    folder.write("text.db", std::vector<uint8_t>(512, 'x'));
    EXPECT_EQ(messageOf(folder.file("text.db")),
              folder.file("text.db").string() + " is not an SQLite database");
    EXPECT_EQ(std::filesystem::file_size(folder.file("text.db")), 512u);

    makeDatabase(folder.file("foreign.db"), "CREATE TABLE notes(text)");
    EXPECT_NE(messageOf(folder.file("foreign.db")).find("of another program"), std::string::npos);
    makeDatabase(folder.file("later.db"), "PRAGMA application_id = 1514491980; "
                                          "PRAGMA user_version = 2; CREATE TABLE chip(id)");
    EXPECT_NE(messageOf(folder.file("later.db")).find("another Zephlin version (2)"),
              std::string::npos);

    EXPECT_NE(messageOf(folder.path()).find("is not a regular file"), std::string::npos);
    EXPECT_EQ(messageOf(folder.file("missing.db"), RecordAccess::Read),
              folder.file("missing.db").string() + " does not exist");
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.db")));
    // An empty file becomes a record, as a missing one does.
    folder.write("empty.db", std::string());
    EXPECT_EQ(messageOf(folder.file("empty.db")), "");
    EXPECT_EQ(messageOf(folder.file("empty.db"), RecordAccess::Read), "");
}

TEST(ProductionRecord, AFileTheUserMayNotWriteIsRefused) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes any file; the command-line test covers a read-only mount";
    }
    TemporaryFolder folder;
    const std::string path = folder.file("prod.db");
    ProductionRecord(path).startChip(identity("a"), std::nullopt);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_NE(messageOf(path).find("is read-only"), std::string::npos);
    // Reading it still works.
    EXPECT_EQ(ProductionRecord(path, RecordAccess::Read).chips().size(), 1u);
}

} // namespace
} // namespace zephlin
