#include "buffer/core/insert_isp_model.h"

namespace zephlin {
namespace {

constexpr uint32_t kChipTypeWithoutBuiltInIsp = 21;

} // namespace

InsertIspModel::InsertIspModel(uint32_t chipType, FillMode pageFillMode)
    : pageFillMode_(pageFillMode), builtInEnabled_(chipType != kChipTypeWithoutBuiltInIsp),
      builtIn_(builtInEnabled_), fill_(pageFillMode != FillMode::None),
      zeros_(pageFillMode == FillMode::Zeros) {}

void InsertIspModel::setFill(bool ticked) {
    if (fillBoxEnabled()) {
        fill_ = ticked;
    }
}

void InsertIspModel::chooseZeros(bool zeros) {
    if (fillValuesEnabled()) {
        zeros_ = zeros;
    }
}

std::optional<InsertIspModel::Result> InsertIspModel::accept() const {
    if (!builtIn_ && userFile_.empty()) {
        return std::nullopt;
    }
    FillMode fill = FillMode::None;
    if (fill_) {
        fill = zeros_ ? FillMode::Zeros : FillMode::Ones;
    }
    return Result{builtIn_, builtIn_ ? std::wstring() : userFile_, fill};
}

} // namespace zephlin
