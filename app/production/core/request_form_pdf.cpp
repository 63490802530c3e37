#include "production/core/request_form_pdf.h"

#include "production/core/request_form.h"

#include <array>
#include <cstdio>
#include <string>

namespace zephlin {
namespace {

// A4 in points.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kFontPoints = 9;
// Courier's "0": 600 of 1000 units wide; a line is the font's height
// (ascent and descent with the leading a screen font carries).
constexpr double kCellWidth = kFontPoints * 0.6;
constexpr double kCellHeight = kFontPoints * 1.133;
// From the top of a cell to the baseline of its text.
constexpr double kBaseline = kCellHeight * 0.78;

std::string number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", value);
    return text.data();
}

constexpr char kReplacement = '?';

// The byte of WinAnsiEncoding for a character; the replacement when it has
// none.
char winAnsiByte(wchar_t c) {
    if (c >= 0x20 && c < 0x7F) {
        return static_cast<char>(c);
    }
    if (c >= 0xA0 && c <= 0xFF) {
        return static_cast<char>(c);
    }
    switch (c) {
    case L'\u2014':
        return static_cast<char>(0x97);
    case L'\u2013':
        return static_cast<char>(0x96);
    case L'\u20AC':
        return static_cast<char>(0x80);
    default:
        return kReplacement;
    }
}

class PdfCanvas : public FormCanvas {
public:
    void text(GridPoint at, std::wstring_view value) override {
        if (value.empty()) {
            return;
        }
        content_ += "BT /F1 " + number(kFontPoints) + " Tf " + number(x(at)) + " " +
                    number(y(at) - kBaseline) + " Td " + literal(value) + " Tj ET\n";
    }
    void line(GridPoint from, GridPoint to) override {
        content_ += number(x(from)) + " " + number(y(from)) + " m " + number(x(to)) + " " +
                    number(y(to)) + " l S\n";
    }
    const std::string& content() const { return content_; }
    std::vector<std::wstring> takeReplaced() { return std::move(replaced_); }

private:
    // The grid's origin is the page's top-left corner; PDF counts up from
    // the bottom.
    static double x(GridPoint at) { return at.column * kCellWidth; }
    static double y(GridPoint at) { return kPageHeight - at.row * kCellHeight; }

    // A PDF literal string of the text; a text with a replaced character is
    // noted.
    std::string literal(std::wstring_view text) {
        std::string out = "(";
        bool replaced = false;
        for (const wchar_t c : text) {
            const char byte = winAnsiByte(c);
            replaced = replaced || (byte == kReplacement && c != L'?');
            if (byte == '(' || byte == ')' || byte == '\\') {
                out += '\\';
            }
            out += byte;
        }
        if (replaced) {
            replaced_.emplace_back(text);
        }
        return out + ")";
    }

    std::string content_ = "0.5 w\n";
    std::vector<std::wstring> replaced_;
};

class PdfDocument {
public:
    void object(const std::string& body) {
        offsets_.push_back(bytes_.size());
        bytes_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    std::vector<uint8_t> finish() {
        const std::size_t xref = bytes_.size();
        bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        for (const std::size_t offset : offsets_) {
            std::array<char, 24> entry{};
            std::snprintf(entry.data(), entry.size(), "%010zu 00000 n \n", offset);
            bytes_ += entry.data();
        }
        bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) +
                  " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return {bytes_.begin(), bytes_.end()};
    }

private:
    // The binary comment tells transfer programs that the file is not text.
    std::string bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets_;
};

} // namespace

RequestFormPdf requestFormPdf(const ZephlinContext& record, const ZephlinBodyInfo& part) {
    PdfCanvas canvas;
    drawRequestForm(record, part, canvas);
    const std::string& content = canvas.content();

    PdfDocument pdf;
    pdf.object("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(kPageWidth) + " " +
               number(kPageHeight) + "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>");
    pdf.object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    pdf.object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "endstream");
    pdf.object("<< /Title (KDX) /Producer (Zephlin) >>");
    return {pdf.finish(), canvas.takeReplaced()};
}

} // namespace zephlin
