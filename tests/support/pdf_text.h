// The text a PDF reader finds on a PDF file's page, laid out as on the page
// (pdftotext -layout, of poppler-utils). The build passes the reader's path as
// ZEPHLIN_PDFTOTEXT, empty when it found none; a test then skips, saying so.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#ifndef ZEPHLIN_PDFTOTEXT
#error "the test's target defines ZEPHLIN_PDFTOTEXT"
#endif

namespace zephlin::testing {

inline constexpr const char* kPdfToText = ZEPHLIN_PDFTOTEXT;
inline constexpr const char* kNoPdfReader =
    "pdftotext is not installed (poppler-utils, scripts/install-deps)";

inline bool pdfReaderInstalled() {
    return kPdfToText[0] != '\0';
}

// The page's text; nothing when the reader cannot be run on the file or
// fails on it.
inline std::optional<std::string> pdfLayoutText(const std::filesystem::path& pdf) {
    const std::string path = pdf.string();
    if (!pdfReaderInstalled() || path.find('\'') != std::string::npos) {
        return std::nullopt;
    }
    const std::string command = std::string(kPdfToText) + " -layout '" + path + "' - 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) != 0) {
        text.append(chunk.data(), got);
    }
    const int status = ::pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace zephlin::testing
