#include "cli/writer_setup.h"

#include "cli/cli_choices.h"

#include "Zephlin_DLL.h"
#include "support/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace zephlin::cli {
namespace {

struct ConsoleAnswers {
    bool yes = false;
    std::optional<std::wstring> savePath;
};

ConsoleAnswers gAnswers;

int32_t askYesNo(void* /*userData*/, const wchar_t* question) {
    const std::string text = utf8::fromWide(question != nullptr ? question : L"");
    std::fprintf(stderr, "zephlin: %s -> %s\n", text.c_str(), gAnswers.yes ? "Yes (--yes)" : "No");
    return gAnswers.yes ? ZEPHLIN_ANSWER_YES : ZEPHLIN_ANSWER_NO;
}

void showMessage(void* /*userData*/, const wchar_t* text, int32_t /*kind*/) {
    std::fprintf(stderr, "zephlin: %s\n", utf8::fromWide(text != nullptr ? text : L"").c_str());
}

int32_t chooseSaveFile(void* /*userData*/, const ZephlinSaveFileRequest* /*request*/, wchar_t* path,
                       size_t pathCapacity) {
    if (!gAnswers.savePath || path == nullptr) {
        return 0;
    }
    const std::wstring& answer = *gAnswers.savePath;
    if (answer.size() >= pathCapacity) {
        return 0;
    }
    std::wmemcpy(path, answer.c_str(), answer.size() + 1);
    return 1;
}

bool isSimulator(const Arguments& arguments) {
    const std::string writer = arguments.value("--writer").value_or("usb");
    if (writer != "usb" && writer != "sim") {
        throw UsageError{"--writer takes usb or sim, not " + writer};
    }
    return writer == "sim";
}

bool checkedAnswer(const Arguments& arguments);

// The box chosen by --writer-path or --writer-serial; empty: the first one.
std::string chosenBox(const Arguments& arguments) {
    const auto path = arguments.value("--writer-path");
    const auto serial = arguments.value("--writer-serial");
    if (path && serial) {
        throw UsageError{"--writer-path and --writer-serial each choose a box; give one"};
    }
    if ((path && path->empty()) || (serial && serial->empty())) {
        throw UsageError{std::string(path ? "--writer-path" : "--writer-serial") +
                         " needs a value"};
    }
    return path.value_or(serial.value_or(""));
}

// The most simulated boxes one station presents.
constexpr uint32_t kMostSimulatedBoxes = 64;

uint32_t simulatedBoxCount(const Arguments& arguments);
void checkFaultBoxes(const Arguments& arguments);
uint32_t simulatedBoxNumber(std::string_view name, uint32_t count);

} // namespace

std::optional<uint32_t> parseNumber(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> parseHex(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void checkWriterOptions(const Arguments& arguments) {
    if (!isSimulator(arguments)) {
        for (const char* option :
             {"--sim-state", "--sim-fault", "--sim-latency-us", "--sim-writers"}) {
            if (arguments.has(option)) {
                throw UsageError{std::string(option) + " needs --writer sim"};
            }
        }
    }
    chosenBox(arguments);
    checkFaultBoxes(arguments);
    // A report takes about a millisecond on a real writer; a second per
    // report already makes a Check ID take seconds.
    constexpr uint32_t kLongestLatency = 1'000'000;
    if (const auto latency = arguments.value("--sim-latency-us")) {
        const auto microseconds = parseNumber(*latency);
        if (!microseconds || *microseconds > kLongestLatency) {
            throw UsageError{"--sim-latency-us takes a number of microseconds up to 1000000, not " +
                             *latency};
        }
    }
}

namespace {

uint32_t simulatedBoxCount(const Arguments& arguments) {
    const auto given = arguments.value("--sim-writers");
    if (!given) {
        return 0;
    }
    const auto count = parseNumber(*given);
    if (!count || *count == 0 || *count > kMostSimulatedBoxes) {
        throw UsageError{"--sim-writers takes a number from 1 to 64, not " + *given};
    }
    return *count;
}

// With --sim-writers N the station has the boxes "SIM-1" to "SIM-N", each
// with its own state file (FILE.1 to FILE.N beside --sim-state FILE). A
// command simulates the box --writer-serial names, or the first one; a
// serial string of no box leaves the simulated box unchosen, so the command
// finds no writer.
std::string simulatedBoxName(uint32_t k) {
    return "SIM-" + std::to_string(k);
}

// k for the name "SIM-k" of a box of the station (1 to count), else 0.
uint32_t simulatedBoxNumber(std::string_view name, uint32_t count) {
    constexpr std::string_view kPrefix = "SIM-";
    if (!name.starts_with(kPrefix)) {
        return 0;
    }
    name.remove_prefix(kPrefix.size());
    uint32_t k = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), k);
    const bool whole = error == std::errc{} && end == name.data() + name.size();
    return whole && k >= 1 && k <= count ? k : 0;
}

struct SimulatedBox {
    std::string serialNumber; // empty without --sim-writers
    std::string stateFile;
};

SimulatedBox simulatedBox(const Arguments& arguments) {
    const std::string stateFile = arguments.value("--sim-state").value_or("");
    const uint32_t count = simulatedBoxCount(arguments);
    if (count == 0) {
        return {{}, stateFile};
    }
    const uint32_t named =
        simulatedBoxNumber(arguments.value("--writer-serial").value_or(""), count);
    const uint32_t box = named != 0 ? named : 1;
    return {simulatedBoxName(box),
            stateFile.empty() ? stateFile : stateFile + "." + std::to_string(box)};
}

// The --sim-fault values for the simulated box: NAME[=N] for every box,
// NAME[=N]@BOX for the box with that serial string only.
std::vector<std::string> faultsOfBox(const Arguments& arguments, const std::string& box) {
    std::vector<std::string> faults;
    for (const std::string& fault : arguments.values("--sim-fault")) {
        const std::size_t at = fault.rfind('@');
        if (at == std::string::npos) {
            faults.push_back(fault);
        } else if (fault.substr(at + 1) == box) {
            faults.push_back(fault.substr(0, at));
        }
    }
    return faults;
}

// A fault for one box names a box of the station.
void checkFaultBoxes(const Arguments& arguments) {
    const uint32_t count = simulatedBoxCount(arguments);
    for (const std::string& fault : arguments.values("--sim-fault")) {
        const std::size_t at = fault.rfind('@');
        if (at == std::string::npos) {
            continue;
        }
        if (simulatedBoxNumber(std::string_view(fault).substr(at + 1), count) == 0) {
            std::string message = "--sim-fault ";
            message.append(fault).append(": no simulated box of that name (--sim-writers N "
                                         "makes SIM-1 to SIM-N)");
            throw UsageError{message};
        }
    }
}

// The firmware answer of a command line whose writer options are sound.
bool checkedAnswer(const Arguments& arguments) {
    checkWriterOptions(arguments);
    return arguments.has("--yes");
}

} // namespace

HostServicesScope::HostServicesScope(bool answerYes, std::optional<std::wstring> savePath) {
    gAnswers = {answerYes, std::move(savePath)};
    const ZephlinHostServices services{sizeof(ZephlinHostServices), nullptr, askYesNo, showMessage,
                                       chooseSaveFile};
    ZephlinSetHostServices(&services);
}

HostServicesScope::~HostServicesScope() {
    ZephlinSetHostServices(nullptr);
    gAnswers = {};
}

WriterSetup::WriterSetup(const Arguments& arguments)
    : services_(checkedAnswer(arguments), std::nullopt) {
    simulated_ = isSimulator(arguments);
    if (ZephlinChooseWriter(chosenBox(arguments).c_str()) != 1) {
        throw CommandFailure{kExitInternal, "the writer box cannot be chosen"};
    }
    if (!simulated_) {
        if (ZephlinUseUsbWriter() != 1) {
            throw CommandFailure{kExitInternal, "the USB writer cannot be selected"};
        }
        return;
    }
    const SimulatedBox box = simulatedBox(arguments);
    const std::string& stateFile = box.stateFile;
    const std::vector<std::string> faults = faultsOfBox(arguments, box.serialNumber);
    std::vector<const char*> faultNames;
    faultNames.reserve(faults.size());
    for (const std::string& fault : faults) {
        faultNames.push_back(fault.c_str());
    }
    ZephlinSimulatorOptions options{};
    options.structSize = sizeof options;
    options.stateFile = stateFile.empty() ? nullptr : stateFile.c_str();
    options.faults = faultNames.data();
    options.faultCount = faultNames.size();
    options.latencyMicroseconds =
        parseNumber(arguments.value("--sim-latency-us").value_or("0")).value_or(0);
    options.serialNumber = box.serialNumber.empty() ? nullptr : box.serialNumber.c_str();
    char error[512] = {};
    if (ZephlinUseSimulatedWriter(&options, error, sizeof error) != 1) {
        throw UsageError{std::string("simulated writer: ") + error};
    }
    savesState_ = !stateFile.empty();
    std::fprintf(stderr, "zephlin: using the simulated writer%s%s%s%s\n",
                 box.serialNumber.empty() ? "" : " ", box.serialNumber.c_str(),
                 savesState_ ? ", state in " : " (no writer box)", stateFile.c_str());
}

bool WriterSetup::saveState() {
    saved_ = true;
    if (!savesState_) {
        return true;
    }
    char error[512] = {};
    if (ZephlinSaveSimulatorState(error, sizeof error) != 1) {
        std::fprintf(stderr, "zephlin: simulator state not saved: %s\n", error);
        return false;
    }
    return true;
}

int WriterSetup::finish(int status) {
    if (saveState() || status != 0) {
        return status;
    }
    return kExitCannotWrite;
}

std::string chosenBoxLabel(const Arguments& arguments) {
    const bool simulated = isSimulator(arguments);
    if (simulated && simulatedBoxCount(arguments) != 0) {
        return simulatedBox(arguments).serialNumber;
    }
    std::string chosen = chosenBox(arguments);
    if (!chosen.empty()) {
        return chosen;
    }
    return simulated ? "sim" : "usb";
}

namespace {

std::vector<StationBox> usbBoxes() {
    if (ZephlinUseUsbWriter() != 1) {
        throw CommandFailure{kExitInternal, "the USB writer cannot be selected"};
    }
    const WriterList list(ZephlinEnumerateWriters());
    std::vector<const ZephlinWriterInfo*> normal;
    for (const ZephlinWriterInfo* entry = list.get(); entry != nullptr; entry = entry->next) {
        if (entry->productId == ZEPHLIN_WRITER_PRODUCT_ID) {
            normal.push_back(entry);
        } else {
            std::fprintf(stderr,
                         "zephlin: %s is in boot mode (its firmware is being updated); "
                         "left out\n",
                         entry->path);
        }
    }
    std::vector<StationBox> boxes;
    for (const ZephlinWriterInfo* entry : normal) {
        const std::string serial = entry->serialNumber != nullptr ? entry->serialNumber : "";
        const bool unique =
            !serial.empty() && std::ranges::count_if(normal, [&](const ZephlinWriterInfo* other) {
                                   return other->serialNumber != nullptr &&
                                          serial == other->serialNumber;
                               }) == 1;
        if (unique) {
            boxes.push_back({serial, "--writer-serial", serial});
        } else {
            boxes.push_back({entry->path, "--writer-path", entry->path});
        }
    }
    return boxes;
}

} // namespace

std::vector<StationBox> stationBoxes(const Arguments& arguments) {
    checkWriterOptions(arguments);
    if (!isSimulator(arguments)) {
        return usbBoxes();
    }
    const uint32_t count = simulatedBoxCount(arguments);
    if (count == 0) {
        return {{"sim", "", ""}};
    }
    std::vector<StationBox> boxes;
    for (uint32_t k = 1; k <= count; ++k) {
        const std::string serial = simulatedBoxName(k);
        boxes.push_back({serial, "--writer-serial", serial});
    }
    return boxes;
}

WriterSetup::~WriterSetup() {
    if (!saved_) {
        saveState();
    }
}

} // namespace zephlin::cli
