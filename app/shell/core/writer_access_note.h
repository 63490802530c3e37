// The line the log adds after "USB Connect error" when a writer box was
// present but could not be opened: its device node, the system's reason and,
// when the user lacks permission, how to give it with the udev rule. Without
// it a writer plugged in without permission would read like no writer at all.
#pragma once

#include "common/text_pair.h"

#include <optional>
#include <string>
#include <string_view>

namespace zephlin {

// The note for a node that refused to open with this errno and reason:
// three blanks, the text, CR LF.
std::wstring writerAccessNote(std::string_view devicePath, int systemError, std::string_view reason,
                              Language language);

// For a permission error (EACCES, EPERM): how to give the user the writer
// with the udev rule, beginning with a blank; empty for any other error.
std::wstring writerAccessAdvice(int systemError, Language language);

// The note for the writer the last device export could not open; nothing
// when no writer was present or the last opening succeeded.
std::optional<std::wstring> lastWriterAccessNote(Language language);

} // namespace zephlin
