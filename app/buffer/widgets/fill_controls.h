// The fill controls of the dialogs that place an image in a page (Select Area,
// Insert ISP-code): the "Full inunused bytes" box on its group box's top edge
// and the 0x00 / 0xFF choice below it. The dialog's model decides what they
// show and takes their clicks.
#pragma once

#include "common/dialog_units.h"
#include "common/text_pair.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>

class QWidget;

namespace zephlin {

class DialogUnitPlacer;

class FillControls {
public:
    struct Placement {
        int groupId;
        DluRect group;
        DluRect box;
        DluRect zeros;
        DluRect ones;
    };

    // None yet: the dialog places them where they come in its tab order.
    FillControls() = default;
    FillControls(QWidget* dialog, const DialogUnitPlacer& placer, Language language,
                 const Placement& placement);

    // A click on the box changes what else the dialog enables, so it renders
    // the dialog again; a value click only records the value.
    template <typename Model> void forwardTo(Model& model, const std::function<void()>& render) {
        QObject::connect(box_, &QCheckBox::clicked, box_, [&model, render](bool ticked) {
            model.setFill(ticked);
            render();
        });
        QObject::connect(zeros_, &QRadioButton::clicked, zeros_,
                         [&model] { model.chooseZeros(true); });
        QObject::connect(ones_, &QRadioButton::clicked, ones_,
                         [&model] { model.chooseZeros(false); });
    }

    template <typename Model> void show(const Model& model) {
        box_->setChecked(model.fill());
        box_->setEnabled(model.fillBoxEnabled());
        zeros_->setChecked(model.zerosChosen());
        ones_->setChecked(!model.zerosChosen());
        zeros_->setEnabled(model.fillValuesEnabled());
        ones_->setEnabled(model.fillValuesEnabled());
    }

private:
    QCheckBox* box_ = nullptr;
    QRadioButton* zeros_ = nullptr;
    QRadioButton* ones_ = nullptr;
};

} // namespace zephlin
