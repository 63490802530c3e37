#include "buffer/widgets/fill_controls.h"

#include "common/widgets/control_placement.h"
#include "common/widgets/qt_text.h"

#include <QButtonGroup>
#include <QGroupBox>

namespace zephlin {
namespace {

constexpr TextPair kFill{L"Full inunused bytes", L"填充未使用的字节"};

constexpr int kFillId = 1794;
constexpr int kZerosId = 1799;
constexpr int kOnesId = 1800;

} // namespace

FillControls::FillControls(QWidget* dialog, const DialogUnitPlacer& placer, Language language,
                           const Placement& placement) {
    placer.place(new QGroupBox(dialog), placement.groupId, placement.group);
    box_ = placer.place(new QCheckBox(toQString(kFill.pick(language)), dialog), kFillId,
                        placement.box);
    box_->setAutoFillBackground(true); // sits on the group box's top edge
    zeros_ =
        placer.place(new QRadioButton(QStringLiteral("0x00"), dialog), kZerosId, placement.zeros);
    ones_ = placer.place(new QRadioButton(QStringLiteral("0xFF"), dialog), kOnesId, placement.ones);
    auto* values = new QButtonGroup(dialog);
    values->addButton(zeros_);
    values->addButton(ones_);
}

} // namespace zephlin
