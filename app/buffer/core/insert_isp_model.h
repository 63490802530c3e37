// The Insert ISP-code dialog's logic: the built-in ISP image or a user file,
// and whether the rest of the target area is filled with 0x00 or 0xFF.
#pragma once

#include "buffer/core/load_record.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zephlin {

class InsertIspModel {
public:
    struct Result {
        bool builtIn;
        std::wstring userFile; // the full path, with builtIn false
        FillMode fillMode;     // the target page's new fill mode
    };

    // Opens for a part's chip type and the target page's fill mode. Chip type
    // 21 has no built-in image for its ISP area: the user file is chosen.
    InsertIspModel(uint32_t chipType, FillMode pageFillMode);

    bool builtInEnabled() const { return builtInEnabled_; }
    bool builtIn() const { return builtIn_; }
    void chooseBuiltIn(bool builtIn) { builtIn_ = builtIn && builtInEnabled_; }
    // The Load File button beside the path is for the user file only.
    bool browseEnabled() const { return !builtIn_; }
    const std::wstring& userFile() const { return userFile_; }
    void setUserFile(std::wstring path) { userFile_ = std::move(path); }

    bool fill() const { return fill_; }
    void setFill(bool ticked);
    bool zerosChosen() const { return zeros_; }
    void chooseZeros(bool zeros);
    // A page filled once keeps its fill value until it is cleared or the
    // part changes: its fill controls stay ticked and disabled.
    bool fillBoxEnabled() const { return pageFillMode_ == FillMode::None; }
    bool fillValuesEnabled() const { return fillBoxEnabled() && fill_; }

    // OK: nothing while the user file is chosen but none is given (the
    // dialog stays open).
    std::optional<Result> accept() const;

private:
    FillMode pageFillMode_;
    bool builtInEnabled_;
    bool builtIn_;
    std::wstring userFile_;
    bool fill_;
    bool zeros_;
};

} // namespace zephlin
