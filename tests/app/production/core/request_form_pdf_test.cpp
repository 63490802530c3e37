#include "production/core/request_form_pdf.h"

#include "common/text_field.h"

#include "tests/support/unused_part.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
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
        const std::vector<uint8_t> bytes = requestFormPdf(record, part);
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

#ifdef ZEPHLIN_PDFTOTEXT
TEST_F(RequestFormPdfTest, APdfReaderFindsTheFormsTexts) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("zephlin-form-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path pdfPath = folder / "form.pdf";
    {
        const std::vector<uint8_t> bytes = requestFormPdf(record, part);
        std::ofstream(pdfPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command =
        std::string(ZEPHLIN_PDFTOTEXT) + " -layout '" + pdfPath.string() + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    std::string text;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr) {
        text += chunk.data();
    }
    std::filesystem::remove_all(folder);

    EXPECT_NE(text.find("veltrix KDX3.0 Request Form v1.2"), std::string::npos) << text;
    EXPECT_NE(text.find("NB4-(0042)\\x"), std::string::npos);
    EXPECT_NE(text.find("Caf\xC3\xA9 ?"), std::string::npos);
    EXPECT_NE(text.find("2025/12/10"), std::string::npos);
    EXPECT_NE(text.find("\xE2\x80\x94 :"), std::string::npos); // an unused cell's dash
    EXPECT_NE(text.find("Liability :"), std::string::npos);
    EXPECT_EQ(text.find("Customer String"), std::string::npos);
}
#endif

} // namespace
} // namespace zephlin
