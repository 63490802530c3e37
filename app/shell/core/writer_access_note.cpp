#include "shell/core/writer_access_note.h"

#include "support/utf8.h"

#include "Zephlin_DLL.h"

#include <cerrno>
#include <memory>

namespace zephlin {
namespace {

constexpr TextPair kDevice{L"USB device ", L"USB装置 "};
constexpr TextPair kCannotOpen{L" cannot be opened: ", L" 无法开启："};
constexpr TextPair kEnd{L".", L"。"};
// The commands are the same in both languages; only the words around them
// are translated.
constexpr std::wstring_view kInstallCommands =
    L"install -m 644 packaging/udev/70-zephlin-writer.rules /etc/udev/rules.d/ && "
    L"udevadm control --reload-rules && udevadm trigger";
constexpr TextPair kUdevBefore{
    L" Give the user access with the udev rule 70-zephlin-writer.rules (the package installs "
    L"it; from the sources, as root: ",
    L"请用 udev 规则 70-zephlin-writer.rules 给予用户存取权限（安装包会安装此规则；从源码安装时，"
    L"以 root 执行："};
constexpr TextPair kUdevAfter{L"), then plug the writer in again.", L"），然后重新插上烧录器。"};

bool isPermissionError(int systemError) {
    return systemError == EACCES || systemError == EPERM;
}

struct WriterListFree {
    void operator()(ZephlinWriterInfo* list) const { ZephlinFreeWriters(list); }
};

} // namespace

std::wstring writerAccessAdvice(int systemError, Language language) {
    if (!isPermissionError(systemError)) {
        return {};
    }
    std::wstring text(kUdevBefore.pick(language));
    text += kInstallCommands;
    text += kUdevAfter.pick(language);
    return text;
}

std::wstring writerAccessNote(std::string_view devicePath, int systemError, std::string_view reason,
                              Language language) {
    std::wstring text = L"   ";
    text += kDevice.pick(language);
    text += utf8::toWide(devicePath);
    text += kCannotOpen.pick(language);
    text += utf8::toWide(reason);
    text += kEnd.pick(language);
    text += writerAccessAdvice(systemError, language);
    text += L"\r\n";
    return text;
}

std::optional<std::wstring> lastWriterAccessNote(Language language) {
    const std::unique_ptr<ZephlinWriterInfo, WriterListFree> failure(ZephlinGetWriterOpenFailure());
    if (!failure) {
        return std::nullopt;
    }
    return writerAccessNote(failure->path, failure->systemError, failure->reason, language);
}

} // namespace zephlin
