#include "buffer/core/insert_isp_model.h"

#include <gtest/gtest.h>

namespace zephlin {
namespace {

TEST(InsertIspModel, OpensOnTheBuiltInCodeWithoutFill) {
    const InsertIspModel model(1, FillMode::None);
    EXPECT_TRUE(model.builtInEnabled());
    EXPECT_TRUE(model.builtIn());
    EXPECT_FALSE(model.browseEnabled());
    EXPECT_FALSE(model.fill());
    EXPECT_FALSE(model.zerosChosen());
    EXPECT_TRUE(model.fillBoxEnabled());
    EXPECT_FALSE(model.fillValuesEnabled());
    const auto result = model.accept();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->builtIn);
    EXPECT_EQ(result->fillMode, FillMode::None);
}

TEST(InsertIspModel, ChipType21HasNoBuiltInChoice) {
    InsertIspModel model(21, FillMode::None);
    EXPECT_FALSE(model.builtInEnabled());
    EXPECT_FALSE(model.builtIn());
    EXPECT_TRUE(model.browseEnabled());
    model.chooseBuiltIn(true);
    EXPECT_FALSE(model.builtIn());
}

TEST(InsertIspModel, AUserChoiceNeedsAFile) {
    InsertIspModel model(4, FillMode::None);
    model.chooseBuiltIn(false);
    EXPECT_TRUE(model.browseEnabled());
    EXPECT_FALSE(model.accept());
    model.setUserFile(L"/boot/isp.hex");
    const auto result = model.accept();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->builtIn);
    EXPECT_EQ(result->userFile, L"/boot/isp.hex");
}

TEST(InsertIspModel, TheFillValuesFollowTheFillBox) {
    InsertIspModel model(1, FillMode::None);
    model.chooseZeros(true);
    EXPECT_FALSE(model.zerosChosen());
    model.setFill(true);
    EXPECT_TRUE(model.fillValuesEnabled());
    model.chooseZeros(true);
    EXPECT_EQ(model.accept()->fillMode, FillMode::Zeros);
    model.chooseZeros(false);
    EXPECT_EQ(model.accept()->fillMode, FillMode::Ones);
}

TEST(InsertIspModel, AFilledPageShowsItsFillTickedAndDisabled) {
    InsertIspModel model(1, FillMode::Zeros);
    EXPECT_TRUE(model.fill());
    EXPECT_TRUE(model.zerosChosen());
    EXPECT_FALSE(model.fillBoxEnabled());
    EXPECT_FALSE(model.fillValuesEnabled());
    model.setFill(false);
    model.chooseZeros(false);
    EXPECT_EQ(model.accept()->fillMode, FillMode::Zeros);
}

} // namespace
} // namespace zephlin
