#include "production/core/station_run.h"

#include "common/wide_format.h"
#include "support/checksum16.h"
#include "support/utf8.h"

#include <unistd.h>

#include <array>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace zephlin {
namespace {

// Collects the operations of one chip from the workspace's runner for as
// long as it lives.
class StepCollector {
public:
    explicit StepCollector(Workspace& workspace) : runner_(workspace.runner()) {
        runner_.setObserver([this](const OperationReport& report) {
            steps_.push_back({utf8::fromWide(report.name.english), report.resultCode,
                              report.elapsedMilliseconds});
        });
    }
    ~StepCollector() { runner_.setObserver({}); }
    StepCollector(const StepCollector&) = delete;
    StepCollector& operator=(const StepCollector&) = delete;

    const std::vector<StepRow>& steps() const { return steps_; }
    // The first result other than 101, if any.
    std::optional<uint16_t> firstFailure() const {
        for (const StepRow& step : steps_) {
            if (step.result != ZEPHLIN_RESULT_PASS) {
                return step.result;
            }
        }
        return std::nullopt;
    }

private:
    OperationRunner& runner_;
    std::vector<StepRow> steps_;
};

} // namespace

bool runStationChip(Workspace& workspace, const StationChip& chip,
                    const std::function<bool()>& operations) {
    std::optional<ProductionRecord::Started> row;
    if (chip.record != nullptr) {
        std::optional<SerialRequest> request;
        if (chip.serial) {
            request = SerialRequest{chip.serial->textString(), chip.serial->firstNumber,
                                    chip.serial->increment};
        }
        row = chip.record->startChip(chip.identity, request);
    }
    const uint32_t start = steadyMilliseconds();
    StepCollector collector(workspace);
    const auto finish = [&](ChipOutcome outcome, std::optional<uint16_t> result) {
        if (row) {
            chip.record->finishChip(row->chip, outcome, result, collector.steps(),
                                    elapsedTicks(start, steadyMilliseconds()));
        }
    };
    bool ranToEnd = false;
    try {
        if (chip.serial) {
            const uint32_t number =
                row && row->serialNumber ? *row->serialNumber : chip.serial->firstNumber;
            // A scheme is checked against its area before it gets here; a
            // chip must never be programmed without the field it was given.
            if (!writeSerialField(workspace.buffer(), *chip.serial, number)) {
                throw std::invalid_argument("the serial field lies beyond its area");
            }
            workspace.log().append(serialNumberLine(*chip.serial, number, workspace.language()));
        }
        ranToEnd = operations();
    } catch (...) {
        try {
            finish(ChipOutcome::Fail, ZEPHLIN_RESULT_FAIL);
        } catch (const RecordError&) {
            // The first failure is the one to report.
        }
        throw;
    }
    const std::optional<uint16_t> failure = collector.firstFailure();
    if (!ranToEnd) {
        finish(ChipOutcome::Stopped, failure);
    } else {
        finish(failure ? ChipOutcome::Fail : ChipOutcome::Pass,
               failure.value_or(ZEPHLIN_RESULT_PASS));
    }
    return ranToEnd;
}

ChipIdentity workspaceChipIdentity(const Workspace& workspace, const std::string& image) {
    ChipIdentity identity;
    identity.part = workspace.hasPart() ? utf8::fromWide(workspace.part().partName) : "";
    identity.image = image;
    identity.imageChecksum = checksum16(workspace.buffer().readArea(kMainPage));
    return identity;
}

std::string stationName() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') {
        return "localhost";
    }
    return name.data();
}

std::string runName() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data()) + "-" + std::to_string(getpid());
}

std::wstring serialNumberLine(const SerialScheme& scheme, uint32_t number, Language language) {
    const TextPair label{L"   Serial Number : ", L"   序列号 : "};
    return std::wstring(label.pick(language)) + utf8::toWide(scheme.textString()) + L" 0x" +
           upperHex(number, 8) + L"\r\n";
}

} // namespace zephlin
