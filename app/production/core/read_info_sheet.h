// What the Read Info dialog shows of the writer's stored off-line settings:
// every label and edit by its identifier, in one language, and the states of
// its check boxes. The option cells follow the option panel's value-to-text
// rule; unused ("NA") cells show empty labels.
#pragma once

#include "common/text_pair.h"
#include "shell/core/part_catalogue.h"

#include "Zephlin_DLL.h"

#include <optional>
#include <string>
#include <vector>

namespace zephlin {

namespace read_info_ids {
inline constexpr int kPartLabel = 1133;
inline constexpr int kPartName = 1124;
inline constexpr int kCodeGroup = 1137;
inline constexpr int kCodeStartLabel = 1135;
inline constexpr int kCodeStart = 1146;
inline constexpr int kCodeSizeLabel = 1134;
inline constexpr int kCodeSize = 1147;
inline constexpr int kCodeChecksumLabel = 1136;
inline constexpr int kCodeChecksum = 1148;
inline constexpr int kSerialGroup = 1139;
inline constexpr int kSerialEnabledBox = 1142;
inline constexpr int kSerialEnabledLabel = 1145;
inline constexpr int kAutoIncrementBox = 1143;
inline constexpr int kAutoIncrementLabel = 1144;
inline constexpr int kSerialAddressLabel = 1138;
inline constexpr int kSerialAddress = 1149;
inline constexpr int kSerialStringLabel = 1153;
inline constexpr int kSerialString = 1150;
inline constexpr int kSerialNumberLabel = 1140;
inline constexpr int kSerialNumber = 1151;
inline constexpr int kCurrentNumberLabel = 1141;
inline constexpr int kCurrentNumber = 1152;
inline constexpr int kCounterGroup = 1154;
inline constexpr int kMaxCounterLabel = 1155;
inline constexpr int kMaxCounter = 1157;
inline constexpr int kCurrentCounterLabel = 1156;
inline constexpr int kCurrentCounter = 1158;
inline constexpr int kTrimGroup = 1159;
inline constexpr int kTrimBox = 1160;
inline constexpr int kTrimLabel = 1161;
inline constexpr int kTrimIndexLabel = 1162;
inline constexpr int kTrimIndex = 1163;
inline constexpr int kOptionGroup = 1184;
inline constexpr int kSelectLabel0 = 1199;  // to 1204
inline constexpr int kSelectValue0 = 1164;  // to 1169
inline constexpr int kNumericLabel0 = 1910; // and 1911
inline constexpr int kNumericValue0 = 1912; // and 1913
inline constexpr int kCheckLabel0 = 1185;   // to 1198
inline constexpr int kCheckBox0 = 1170;     // to 1183
} // namespace read_info_ids

namespace texts {
inline constexpr TextPair kReadInfoTitle{L"Read Info", L"读取设置"};
} // namespace texts

struct SheetText {
    int id;
    std::wstring text;
};

struct SheetBox {
    int id;
    bool checked;
};

struct ReadInfoSheet {
    // Every label, group title and edit of the dialog.
    std::vector<SheetText> texts;
    // The boxes that show a state; the boxes of unused cells are left out.
    std::vector<SheetBox> boxes;

    // The text of a control; nothing when the sheet does not list it.
    std::optional<std::wstring> text(int id) const;
    std::optional<bool> checked(int id) const;
};

// The area name of the serial field: "Flash", or the second area's name by
// the chip type when the flags choose the second area.
TextPair serialAreaName(uint8_t offlineFlags, const ZephlinBodyInfo* part);

// The sheet of a read record. Its chip index comes from the writer: one the
// catalogue does not hold leaves the part name and the option cells empty.
ReadInfoSheet describeReadInfo(const ZephlinContext& info, const PartCatalogue& catalogue,
                               Language language);

} // namespace zephlin
