#include "production/widgets/read_info_dlg.h"

#include "common/widgets/accessible_name.h"
#include "common/widgets/control_placement.h"
#include "common/widgets/group_title_style.h"
#include "common/widgets/qt_text.h"
#include "shell/core/option_choices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace zephlin {
namespace {

namespace id = read_info_ids;

enum class Kind { Group, Label, Edit, Box };

struct Placement {
    int id;
    Kind kind;
    DluRect rect;
    int labelId; // edits and boxes: the label whose text names them
};

constexpr int kLabelX = 15;
constexpr int kEditX = 100;
constexpr int kOptionLabelX = 252;
constexpr int kOptionEditX = 355;

std::vector<Placement> controlPlacements() {
    std::vector<Placement> p = {
        {id::kPartLabel, Kind::Label, {kLabelX, 10, 60, 8}, 0},
        {id::kPartName, Kind::Edit, {kEditX, 7, 120, 14}, id::kPartLabel},
        {id::kCodeGroup, Kind::Group, {7, 26, 230, 68}, 0},
        {id::kCodeStartLabel, Kind::Label, {kLabelX, 42, 80, 8}, 0},
        {id::kCodeStart, Kind::Edit, {kEditX, 39, 120, 14}, id::kCodeStartLabel},
        {id::kCodeSizeLabel, Kind::Label, {kLabelX, 58, 80, 8}, 0},
        {id::kCodeSize, Kind::Edit, {kEditX, 55, 120, 14}, id::kCodeSizeLabel},
        {id::kCodeChecksumLabel, Kind::Label, {kLabelX, 74, 80, 8}, 0},
        {id::kCodeChecksum, Kind::Edit, {kEditX, 71, 120, 14}, id::kCodeChecksumLabel},
        {id::kSerialGroup, Kind::Group, {7, 98, 230, 118}, 0},
        {id::kSerialEnabledBox, Kind::Box, {kLabelX, 112, 10, 10}, id::kSerialEnabledLabel},
        {id::kSerialEnabledLabel, Kind::Label, {kLabelX + 12, 113, 200, 8}, 0},
        {id::kAutoIncrementBox, Kind::Box, {kLabelX, 126, 10, 10}, id::kAutoIncrementLabel},
        {id::kAutoIncrementLabel, Kind::Label, {kLabelX + 12, 127, 200, 8}, 0},
        {id::kSerialAddressLabel, Kind::Label, {kLabelX, 145, 80, 8}, 0},
        {id::kSerialAddress, Kind::Edit, {kEditX, 142, 120, 14}, id::kSerialAddressLabel},
        {id::kSerialStringLabel, Kind::Label, {kLabelX, 161, 80, 8}, 0},
        {id::kSerialString, Kind::Edit, {kEditX, 158, 120, 14}, id::kSerialStringLabel},
        {id::kSerialNumberLabel, Kind::Label, {kLabelX, 177, 80, 8}, 0},
        {id::kSerialNumber, Kind::Edit, {kEditX, 174, 120, 14}, id::kSerialNumberLabel},
        {id::kCurrentNumberLabel, Kind::Label, {kLabelX, 193, 80, 8}, 0},
        {id::kCurrentNumber, Kind::Edit, {kEditX, 190, 120, 14}, id::kCurrentNumberLabel},
        {id::kCounterGroup, Kind::Group, {7, 220, 230, 52}, 0},
        {id::kMaxCounterLabel, Kind::Label, {kLabelX, 236, 80, 8}, 0},
        {id::kMaxCounter, Kind::Edit, {kEditX, 233, 120, 14}, id::kMaxCounterLabel},
        {id::kCurrentCounterLabel, Kind::Label, {kLabelX, 252, 80, 8}, 0},
        {id::kCurrentCounter, Kind::Edit, {kEditX, 249, 120, 14}, id::kCurrentCounterLabel},
        {id::kTrimGroup, Kind::Group, {7, 276, 230, 41}, 0},
        {id::kTrimBox, Kind::Box, {kLabelX, 288, 10, 10}, id::kTrimLabel},
        {id::kTrimLabel, Kind::Label, {kLabelX + 12, 289, 150, 8}, 0},
        {id::kTrimIndexLabel, Kind::Label, {kLabelX, 303, 80, 8}, 0},
        {id::kTrimIndex, Kind::Edit, {kEditX, 300, 60, 14}, id::kTrimIndexLabel},
        {id::kOptionGroup, Kind::Group, {244, 5, 234, 312}, 0},
    };
    for (int i = 0; i < 6; ++i) {
        const int top = 18 + 16 * i;
        p.push_back({id::kSelectLabel0 + i, Kind::Label, {kOptionLabelX, top + 3, 100, 8}, 0});
        p.push_back({id::kSelectValue0 + i,
                     Kind::Edit,
                     {kOptionEditX, top, 115, 14},
                     id::kSelectLabel0 + i});
    }
    for (int j = 0; j < 2; ++j) {
        const int top = 114 + 16 * j;
        p.push_back({id::kNumericLabel0 + j, Kind::Label, {kOptionLabelX, top + 3, 100, 8}, 0});
        p.push_back({id::kNumericValue0 + j,
                     Kind::Edit,
                     {kOptionEditX, top, 115, 14},
                     id::kNumericLabel0 + j});
    }
    for (int k = 0; k < ZEPHLIN_CHECK_SLOTS; ++k) {
        const int x = k < 7 ? kOptionLabelX : kOptionLabelX + 112;
        const int top = 152 + 14 * (k % 7);
        p.push_back({id::kCheckBox0 + k, Kind::Box, {x, top, 10, 10}, id::kCheckLabel0 + k});
        p.push_back({id::kCheckLabel0 + k, Kind::Label, {x + 12, top + 1, 98, 8}, 0});
    }
    return p;
}

} // namespace

CReadInfoDlg::CReadInfoDlg(const ReadInfoSheet& sheet, Language language, QWidget* parent)
    : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const DialogUnitPlacer placer(font());
    setWindowTitle(toQString(texts::kReadInfoTitle.pick(language)));
    setFixedSize(placer.width(485), placer.height(324));

    const std::vector<Placement> placements = controlPlacements();
    for (const Placement& at : placements) {
        const QString text = toQString(sheet.text(at.id).value_or(std::wstring{}));
        switch (at.kind) {
        case Kind::Group:
            placer.place(new QGroupBox(text, this), at.id, at.rect);
            break;
        case Kind::Label:
            placer.place(new QLabel(text, this), at.id, at.rect);
            break;
        case Kind::Edit: {
            auto* edit = placer.place(new QLineEdit(text, this), at.id, at.rect);
            edit->setReadOnly(true);
            edit->setCursorPosition(0);
            break;
        }
        case Kind::Box: {
            auto* box = placer.place(new QCheckBox(this), at.id, at.rect);
            box->setChecked(sheet.checked(at.id).value_or(false));
            box->setEnabled(false);
            break;
        }
        }
    }
    // Edits and boxes speak the text of the label beside them; an unused
    // cell's controls say so.
    for (const Placement& at : placements) {
        if (at.labelId == 0) {
            continue;
        }
        const QString label = nameOfLabel(findControl<QLabel>(this, at.labelId)->text());
        nameControl(findControl(this, at.id), label.isEmpty() ? toQString(kUnusedCellName) : label);
    }
    GroupTitleStyle::applyTo(this);
}

} // namespace zephlin
