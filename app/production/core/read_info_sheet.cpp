#include "production/core/read_info_sheet.h"

#include "common/wide_format.h"
#include "shell/core/option_choices.h"
#include "shell/core/ui_texts.h"

#include <algorithm>
#include <string_view>

namespace zephlin {
namespace {

namespace id = read_info_ids;

constexpr TextPair kFlash{L"Flash", L"Flash"};
// A second area of a chip type that names it no other way.
constexpr TextPair kSecondArea{L"Data Flash", L"数据存储区"};

constexpr TextPair kPartLabel{L"PartNo : ", L"芯片型号 : "};
constexpr TextPair kCodeGroup{L"STO code", L"STO代码"};
constexpr TextPair kStartAddress{L"Start Address", L"起始地址"};
constexpr TextPair kSize{L"Size", L"大小"};
constexpr TextPair kChecksumLabel{L"Checksum : ", L"检验和 : "};
constexpr TextPair kSerialGroup{L"Serial Number", L"序列号"};
constexpr TextPair kEnableSerial{L"Enable Serial Number", L"启用序列号"};
constexpr TextPair kAutoIncrement{L"Auto Increment Number", L"数字部份自动递增"};
constexpr TextPair kAddress{L"Address", L"位置"};
constexpr TextPair kString{L"String", L"字符串"};
constexpr TextPair kNumber{L"Number", L"数字部份"};
constexpr TextPair kCurrentNumber{L"Current Number", L"当前数字"};
constexpr TextPair kMaxCounter{L"Max Counter", L"最大次数"};
constexpr TextPair kCurrentCounter{L"Current counter", L"当前次数"};
constexpr TextPair kOptionGroup{L"H/W Option", L"硬件选项"};
// The trim controls keep the texts they were drawn with, in every language.
constexpr std::wstring_view kTrimGroup = L"Trim Frequency";
constexpr std::wstring_view kTrimLabel = L"Enable Trim Frequency";
constexpr std::wstring_view kTrimIndexLabel = L"Trim Index : ";

std::wstring labelled(std::wstring_view word) {
    return std::wstring(word) + L" : ";
}

std::wstring hexAddress(uint32_t value) {
    return L"0x" + upperHex(value, 8);
}

std::wstring_view nameOf(const wchar_t* name) {
    return name != nullptr ? std::wstring_view(name) : kUnusedCellName;
}

// One character per byte, sign-extended to a 16-bit code unit as the
// program always showed it: the 0xFF padding stays visible as U+FFFF.
std::wstring serialStringText(const uint8_t (&bytes)[ZEPHLIN_SERIAL_STRING_BYTES]) {
    std::wstring text;
    for (const uint8_t byte : bytes) {
        const uint16_t extended = byte < 0x80 ? byte : static_cast<uint16_t>(0xFF00U | byte);
        text += static_cast<wchar_t>(extended);
    }
    return text;
}

// A setting beyond its choice list still shows, as its number.
std::wstring selectText(const ZephlinSelectCell& cell, uint32_t value, AreaSizes sizes) {
    std::wstring text = choiceText(cell, value, sizes);
    return text.empty() ? decimal(value) : text;
}

void addOptionCells(ReadInfoSheet& sheet, const ZephlinContext& info, const ZephlinBodyInfo* part) {
    const AreaSizes sizes{part != nullptr ? part->mainAreaSize : 0,
                          part != nullptr ? part->secondAreaSize : 0};
    const auto used = [part](std::wstring_view name) {
        return part != nullptr && name != kUnusedCellName;
    };
    for (int i = 0; i < 6; ++i) {
        const std::wstring_view name = part != nullptr ? nameOf(part->selectCells[i].name) : L"";
        const bool inUse = used(name);
        sheet.texts.push_back({id::kSelectLabel0 + i, inUse ? labelled(name) : L""});
        sheet.texts.push_back(
            {id::kSelectValue0 + i,
             inUse ? selectText(part->selectCells[i], info.selectSettings[i], sizes) : L""});
    }
    for (int j = 0; j < 2; ++j) {
        const std::wstring_view name =
            part != nullptr ? nameOf(part->selectCells[6 + j].name) : L"";
        const bool inUse = used(name);
        sheet.texts.push_back({id::kNumericLabel0 + j, inUse ? labelled(name) : L""});
        sheet.texts.push_back(
            {id::kNumericValue0 + j, inUse ? upperHex(info.selectSettings[6 + j]) : L""});
    }
    for (int k = 0; k < ZEPHLIN_CHECK_SLOTS; ++k) {
        const std::wstring_view name = part != nullptr ? nameOf(part->checkCells[k].name) : L"";
        const bool inUse = used(name);
        sheet.texts.push_back({id::kCheckLabel0 + k, inUse ? std::wstring(name) : L""});
        if (inUse) {
            sheet.boxes.push_back({id::kCheckBox0 + k, info.checkSettings[k] != 0});
        }
    }
}

} // namespace

std::optional<std::wstring> ReadInfoSheet::text(int controlId) const {
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [controlId](const SheetText& t) { return t.id == controlId; });
    return found != texts.end() ? std::optional(found->text) : std::nullopt;
}

std::optional<bool> ReadInfoSheet::checked(int controlId) const {
    const auto found = std::find_if(boxes.begin(), boxes.end(),
                                    [controlId](const SheetBox& b) { return b.id == controlId; });
    return found != boxes.end() ? std::optional(found->checked) : std::nullopt;
}

TextPair serialAreaName(uint8_t offlineFlags, const ZephlinBodyInfo* part) {
    if ((offlineFlags & ZEPHLIN_OFFLINE_AREA_MASK) != ZEPHLIN_OFFLINE_AREA_SECOND) {
        return kFlash;
    }
    const TextPair named = part != nullptr ? secondTabText(part->chipType) : TextPair{};
    return named.empty() ? kSecondArea : named;
}

ReadInfoSheet describeReadInfo(const ZephlinContext& info, const PartCatalogue& catalogue,
                               Language language) {
    const ZephlinBodyInfo* part =
        catalogue.contains(info.chipIndex) ? &catalogue.part(info.chipIndex) : nullptr;
    const auto pick = [language](const TextPair& pair) {
        return std::wstring(pair.pick(language));
    };
    const auto label = [language](const TextPair& pair) { return labelled(pair.pick(language)); };

    ReadInfoSheet sheet;
    sheet.texts = {
        {id::kPartLabel, pick(kPartLabel)},
        {id::kPartName, part != nullptr && part->partName != nullptr ? part->partName : L""},
        {id::kCodeGroup, pick(kCodeGroup)},
        {id::kCodeStartLabel, label(kStartAddress)},
        {id::kCodeStart, hexAddress(info.codeStart)},
        {id::kCodeSizeLabel, label(kSize)},
        {id::kCodeSize, decimal(info.codeSize)},
        {id::kCodeChecksumLabel, pick(kChecksumLabel)},
        {id::kCodeChecksum, upperHex(info.codeChecksum, 4)},
        {id::kSerialGroup, pick(kSerialGroup)},
        {id::kSerialEnabledLabel,
         pick(kEnableSerial) + L" in " + pick(serialAreaName(info.offlineFlags, part))},
        {id::kAutoIncrementLabel, pick(kAutoIncrement)},
        {id::kSerialAddressLabel, label(kAddress)},
        {id::kSerialAddress, hexAddress(info.serialAddress)},
        {id::kSerialStringLabel, label(kString)},
        {id::kSerialString, serialStringText(info.serialString)},
        {id::kSerialNumberLabel, label(kNumber)},
        {id::kSerialNumber, hexAddress(info.serialNumber)},
        {id::kCurrentNumberLabel, label(kCurrentNumber)},
        {id::kCurrentNumber, hexAddress(info.currentNumber)},
        {id::kCounterGroup, pick(kMaxCounter)},
        {id::kMaxCounterLabel, label(kMaxCounter)},
        {id::kMaxCounter, decimal(info.maxCounter)},
        {id::kCurrentCounterLabel, label(kCurrentCounter)},
        {id::kCurrentCounter, decimal(info.currentCounter)},
        {id::kTrimGroup, std::wstring(kTrimGroup)},
        {id::kTrimLabel, std::wstring(kTrimLabel)},
        {id::kTrimIndexLabel, std::wstring(kTrimIndexLabel)},
        {id::kTrimIndex, L""},
        {id::kOptionGroup, pick(kOptionGroup)},
    };
    sheet.boxes = {
        {id::kSerialEnabledBox, (info.offlineFlags & ZEPHLIN_OFFLINE_SERIAL_ENABLED) != 0},
        {id::kAutoIncrementBox, (info.offlineFlags & ZEPHLIN_OFFLINE_AUTO_INCREMENT) != 0},
    };
    addOptionCells(sheet, info, part);
    return sheet;
}

} // namespace zephlin
