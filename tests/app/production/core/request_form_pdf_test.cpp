#include "production/core/request_form_pdf.h"

#include "common/text_field.h"

#include "tests/support/pdf_text.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/unused_part.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zephlin {
namespace {

struct RequestFormPdfTest : ::testing::Test {
    ZephlinBodyInfo part = testing::unusedPart(0x8000);
    ZephlinContext record{};

    void SetUp() override {
        copyTextField(record.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY, L"NB4-(0042)\\x");
        copyTextField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY, L"Caf\u00E9 \u4E2D");
        record.saveTime[0] = 25;
        record.saveTime[1] = 12;
        record.saveTime[2] = 10;
        record.projectVersion = 0x0302;
    }
    std::string pdfText() const {
        const std::vector<uint8_t> bytes = requestFormPdf(record, part).bytes;
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(RequestFormPdfTest, TheCrossReferenceTablePointsAtEveryObject) {
    const std::string pdf = pdfText();
    ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    const std::size_t firstEntry = pdf.find('\n', pdf.find('\n', xref) + 1) + 1 + 20;
    for (int object = 1; object <= 6; ++object) {
        const std::size_t offset =
            std::stoul(pdf.substr(firstEntry + static_cast<std::size_t>(object - 1) * 20, 10));
        const std::string header = std::to_string(object) + " 0 obj";
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << object;
    }
    // Parentheses and backslashes of a text are escaped in its string.
    EXPECT_NE(pdf.find("(NB4-\\(0042\\)\\\\x)"), std::string::npos);
}

TEST_F(RequestFormPdfTest, TextsWithCharactersTheFontLacksAreNamed) {
    copyTextField(record.formFrom, ZEPHLIN_FORM_TEXT_CAPACITY, L"Who? \u00C5sa \u2014 \u20AC");
    EXPECT_EQ(requestFormPdf(record, part).textsWithReplacements,
              std::vector<std::wstring>{L"Caf\u00E9 \u4E2D"});
    copyTextField(record.formTo, ZEPHLIN_FORM_TEXT_CAPACITY, L"Site");
    EXPECT_TRUE(requestFormPdf(record, part).textsWithReplacements.empty());
}

TEST_F(RequestFormPdfTest, APdfReaderFindsTheFormsTexts) {
    if (!testing::pdfReaderInstalled()) {
        GTEST_SKIP() << testing::kNoPdfReader;
    }
    part.selectCells[7].name = L"Boot";
    record.selectSettings[7] = 0x1F;
    const testing::TemporaryFolder folder;
    folder.write("form.pdf", requestFormPdf(record, part).bytes);
    const std::optional<std::string> read = testing::pdfLayoutText(folder.file("form.pdf"));
    ASSERT_TRUE(read.has_value());
    const std::string& text = *read;

    EXPECT_EQ(text.find("Syntax"), std::string::npos) << text; // the reader has no complaint
    EXPECT_NE(text.find("veltrix KDX3.0 Request Form v1.2"), std::string::npos) << text;
    EXPECT_NE(text.find("NB4-(0042)\\x"), std::string::npos);
    EXPECT_NE(text.find("Caf\xC3\xA9 ?"), std::string::npos);
    EXPECT_NE(text.find("2025/12/10"), std::string::npos);
    EXPECT_NE(text.find("\xE2\x80\x94 :"), std::string::npos); // an unused cell's dash
    EXPECT_NE(text.find("Liability :"), std::string::npos);
    EXPECT_EQ(text.find("Customer String"), std::string::npos);
    // Select cell 7 sits on the heading's line, in the right-hand column.
    const std::size_t heading = text.find("Option");
    ASSERT_NE(heading, std::string::npos);
    const std::size_t lineStart = text.rfind('\n', heading) + 1;
    const std::string line = text.substr(lineStart, text.find('\n', heading) - lineStart);
    EXPECT_THAT(line, ::testing::MatchesRegex(".*Option +Boot : +1F *")) << line;
}

} // namespace
} // namespace zephlin
