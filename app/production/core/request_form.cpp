#include "production/core/request_form.h"

#include "production/core/customer_string.h"
#include "shell/core/option_choices.h"

#include "common/text_field.h"
#include "common/wide_format.h"

#include <array>

namespace zephlin {
namespace {

// What an unused cell shows in place of its name and its value.
constexpr std::wstring_view kUnusedMark = L"\u2014";

constexpr std::array<std::wstring_view, 9> kLiability{
    L"1. The customer confirms that the code information above is the code the customer",
    L"    supplied for these chips.",
    L"2. veltrix supplies only the chips and the programming service. veltrix bears no",
    L"    responsibility if the customer's code infringes any intellectual property right",
    L"    of a third party.",
    L"3. veltrix reserves the right to settle or defend any suit or claim arising from",
    L"    the customer's code at its own discretion; the purchaser shall provide veltrix",
    L"    with the information, assistance and collaboration needed to settle or defend",
    L"    it.",
};

std::wstring_view textOf(const wchar_t* text) {
    return text != nullptr ? std::wstring_view(text) : std::wstring_view();
}

bool isUnused(const wchar_t* name) {
    return name == nullptr || textOf(name) == kUnusedCellName;
}

// printf's "%<width>s": the text right-aligned in at least width characters.
std::wstring rightAligned(std::wstring_view text, std::size_t width) {
    std::wstring out(text.size() < width ? width - text.size() : 0, L' ');
    return out.append(text);
}

std::wstring twoDigits(unsigned value) {
    return decimal(value, 2);
}

std::wstring saveTimeText(const ZephlinContext& record) {
    const uint8_t* t = record.saveTime;
    return decimal(2000U + t[0]) + L'/' + twoDigits(t[1]) + L'/' + twoDigits(t[2]) + L' ' +
           twoDigits(t[3]) + L':' + twoDigits(t[4]) + L':' + twoDigits(t[5]);
}

// "%02X-%02X-...", most significant byte first.
std::wstring keyText(uint32_t key, int bytes) {
    std::wstring out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += upperHex((key >> (8 * i)) & 0xFFU, 2);
        if (i != 0) {
            out += L'-';
        }
    }
    return out;
}

class FormDrawing {
public:
    FormDrawing(const ZephlinContext& record, const ZephlinBodyInfo& part, FormCanvas& canvas)
        : record_(record), part_(part), canvas_(canvas) {}

    void draw() {
        text(40, 4, L"veltrix KDX3.0 Request Form v1.2");
        addressee();
        projectBox();
        options();
        liability();
        signatures();
    }

private:
    void text(double column, double row, std::wstring_view value) {
        canvas_.text({column, row}, value);
    }
    void line(double x1, double y1, double x2, double y2) { canvas_.line({x1, y1}, {x2, y2}); }
    void rule(double row) { line(13, row, 95, row); }
    // The vertical lines around the middle pair of a two-pair row.
    void pairDividers(double top) {
        line(54, top, 54, top + 2);
        line(74, top, 74, top + 2);
    }

    void addressee() {
        text(10, 7, L"To      :");
        text(21, 7, textOfField(record_.formTo, ZEPHLIN_FORM_TEXT_CAPACITY));
        line(20, 8, 50, 8);
        text(10, 9, L"From    :");
        text(21, 9, textOfField(record_.formFrom, ZEPHLIN_FORM_TEXT_CAPACITY));
        line(20, 10, 50, 10);
        text(10, 11, L"Part No :");
        text(21, 11, textOfField(record_.formPartNo, ZEPHLIN_FORM_TEXT_CAPACITY));
        line(20, 12, 50, 12);
    }

    void projectBox() {
        line(13, 13.5, 95, 13.5);
        line(13, 45.5, 95, 45.5);
        line(13, 13.5, 13, 45.5);
        line(95, 13.5, 95, 45.5);
        line(33, 13.5, 33, 29.5);

        text(15, 14, L"MCU Body");
        text(34, 14, textOf(part_.partName));
        rule(15.5);
        text(15, 16, L"KDX File Name");
        text(34, 16, textOfField(record_.projectFile, ZEPHLIN_PATH_CAPACITY));
        rule(17.5);
        text(15, 18, L"Code File Name");
        text(34, 18, textOfField(record_.codeFileName, ZEPHLIN_PATH_CAPACITY));
        rule(19.5);
        text(15, 20, L"ISP Code Name");
        text(34, 20, textOfField(record_.ispCodeName, ZEPHLIN_PATH_CAPACITY));
        rule(21.5);

        text(15, 22, L"Code Size");
        text(34, 22, decimal(record_.codeSize));
        text(56, 22, L"Code Checksum");
        text(75, 22, L"0x" + upperHex(record_.bufferChecksum, 4));
        rule(23.5);
        pairDividers(21.5);

        text(15, 24, L"KDX Save Time");
        text(34, 24, saveTimeText(record_));
        text(56, 24, L"Random Key");
        text(75, 24, keyText(record_.randomKey, 4));
        rule(25.5);
        pairDividers(23.5);

        text(15, 26, L"Customer ID");
        text(34, 26, upperHex(record_.customerId, 2));
        text(56, 26, L"ATPG Key");
        text(75, 26, keyText(record_.atpgKey, 2));
        rule(27.5);
        pairDividers(25.5);

        if (part_.customerDataFlag == 1) {
            text(15, 28, L"Customer String");
            text(34, 28, customerStringText(record_));
        }
        rule(29.5);
        text(15, 30, L"Option");
    }

    void options() {
        const AreaSizes sizes{part_.mainAreaSize, part_.secondAreaSize};
        for (int i = 0; i < 6; ++i) {
            const ZephlinSelectCell& cell = part_.selectCells[i];
            const double row = 32 + (i % 3);
            const double labelColumn = i < 3 ? 17 : 58;
            text(labelColumn, row, formSelectLabel(cell));
            text(labelColumn + 18, row,
                 isUnused(cell.name) ? std::wstring(kUnusedMark)
                                     : choiceText(cell, record_.selectSettings[i], sizes));
        }
        // Cell 7 sits on the heading's row in the right-hand column.
        constexpr std::array<GridPoint, 2> kNumericLabels{GridPoint{17, 35}, GridPoint{58, 30}};
        for (int j = 0; j < 2; ++j) {
            const ZephlinSelectCell& cell = part_.selectCells[6 + j];
            const GridPoint at = kNumericLabels.at(static_cast<std::size_t>(j));
            text(at.column, at.row, formSelectLabel(cell));
            text(at.column + 18, at.row,
                 isUnused(cell.name) ? std::wstring(kUnusedMark)
                                     : upperHex(record_.selectSettings[6 + j]));
        }
        for (int k = 0; k < ZEPHLIN_CHECK_SLOTS; ++k) {
            const ZephlinCheckCell& cell = part_.checkCells[k];
            const bool left = k < 7;
            const double row = left ? 37 + k : 36 + (k - 7);
            const double labelColumn = left ? 27 : 68;
            std::wstring value;
            if (isUnused(cell.name)) {
                value = kUnusedMark;
            } else if (record_.checkSettings[k] != 0) {
                value = L"V";
            }
            text(labelColumn, row, formCheckLabel(cell));
            text(labelColumn + 11, row, value);
        }
        line(54, 35.5, 54, 43.5);
    }

    void liability() {
        text(10, 48, L"Liability :");
        double row = 50;
        for (const std::wstring_view sentence : kLiability) {
            text(10, row, sentence);
            row += 1;
        }
    }

    void signatures() {
        text(10, 61, L"Customer's approved    :");
        line(35, 62, 55, 62);
        text(57, 61, L"Date :");
        line(64, 62, 84, 62);
        text(10, 63, L"veltrix representative :");
        line(35, 64, 55, 64);
        text(57, 63, L"Date :");
        line(64, 64, 84, 64);
    }

    const ZephlinContext& record_;
    const ZephlinBodyInfo& part_;
    FormCanvas& canvas_;
};

} // namespace

std::wstring formSelectLabel(const ZephlinSelectCell& cell) {
    return rightAligned(isUnused(cell.name) ? kUnusedMark : textOf(cell.name), 15) + L" :";
}

std::wstring formCheckLabel(const ZephlinCheckCell& cell) {
    return rightAligned(isUnused(cell.name) ? kUnusedMark : textOf(cell.name), 8) + L" :";
}

void drawRequestForm(const ZephlinContext& record, const ZephlinBodyInfo& part,
                     FormCanvas& canvas) {
    FormDrawing(record, part, canvas).draw();
}

} // namespace zephlin
