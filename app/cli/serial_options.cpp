#include "cli/serial_options.h"

#include "cli/writer_setup.h"

#include "support/utf8.h"

namespace zephlin::cli {

std::optional<SerialScheme> chosenSerialScheme(const Workspace& workspace,
                                               const Arguments& arguments) {
    const auto serial = arguments.value("--serial");
    if (!serial) {
        for (const char* option : {"--number", "--address", "--increment", "--area"}) {
            if (arguments.has(option)) {
                throw UsageError{std::string(option) + " needs --serial TEXT"};
            }
        }
        return std::nullopt;
    }
    if (serial->size() > ZEPHLIN_SERIAL_STRING_BYTES) {
        throw UsageError{"--serial takes at most 12 characters"};
    }
    const ZephlinBodyInfo& part = workspace.part();
    const std::string area = arguments.value("--area").value_or("main");
    if (area != "main" && area != "second") {
        throw UsageError{"--area takes main or second, not " + area};
    }
    const bool second = area == "second";
    if (second && part.secondAreaSize == 0) {
        throw UsageError{"part " + utf8::fromWide(part.partName) + " has no second area"};
    }
    const uint32_t areaSize = second ? part.secondAreaSize : part.mainAreaSize;
    SerialScheme scheme = serialSchemeOf(*serial, second, areaSize);
    if (const auto text = arguments.value("--address")) {
        const auto value = parseHex(*text);
        if (!value || *value > scheme.address) {
            throw UsageError{"--address takes a hexadecimal address up to " +
                             std::to_string(scheme.address) + ", not " + *text};
        }
        scheme.address = *value;
    }
    if (const auto text = arguments.value("--number")) {
        const auto value = parseHex(*text);
        if (!value) {
            throw UsageError{"--number takes a hexadecimal number of 8 digits at most, not " +
                             *text};
        }
        scheme.firstNumber = *value;
    }
    scheme.increment = arguments.has("--increment");
    return scheme;
}

} // namespace zephlin::cli
