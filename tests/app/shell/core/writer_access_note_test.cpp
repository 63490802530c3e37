// The log line after "USB Connect error" for a writer that is present but
// cannot be opened, in both languages, as the window and zephlin write it.
#include "shell/core/device_commands.h"
#include "shell/core/writer_access_note.h"
#include "tests/support/test_workspace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace zephlin {
namespace {

const std::wstring kUdevCommands =
    L"install -m 644 packaging/udev/70-zephlin-writer.rules /etc/udev/rules.d/ && "
    L"udevadm control --reload-rules && udevadm trigger";

// Runs Check ID on part 0 in a workspace of this language and hands back the log.
std::wstring checkIdLog(std::initializer_list<const char*> faults, Language language) {
    testing::SimulatedWriterScope writer(faults);
    EXPECT_TRUE(writer.selected()) << writer.error();
    testing::TestWorkspace workspace(language);
    workspace->selectPart(0);
    EXPECT_EQ(workspace->run(*makeCheckId(*workspace)), ZEPHLIN_RESULT_NO_WRITER);
    return workspace.log();
}

std::wstring afterTimeTrailer(const std::wstring& log) {
    const std::size_t trailer = log.find(L"\"]\r\n");
    return trailer == std::wstring::npos ? log : log.substr(trailer + 4);
}

TEST(WriterAccessNote, APermissionErrorNamesTheNodeAndTheUdevRuleInEnglish) {
    const std::wstring log = checkIdLog({"access-denied"}, Language::English);
    EXPECT_TRUE(log.starts_with(L"000 - Check ID =>USB Connect error   [")) << log;
    EXPECT_EQ(afterTimeTrailer(log),
              L"   USB device sim:writer/1 cannot be opened: Permission denied. Give the user "
              L"access with the udev rule 70-zephlin-writer.rules (the package installs it; from "
              L"the sources, as root: " +
                  kUdevCommands + L"), then plug the writer in again.\r\n");
}

TEST(WriterAccessNote, APermissionErrorNamesTheNodeAndTheUdevRuleInChinese) {
    const std::wstring log = checkIdLog({"access-denied"}, Language::Chinese);
    EXPECT_TRUE(log.starts_with(L"000 - ID检测 =>USB装置连接错误   [")) << log;
    EXPECT_EQ(afterTimeTrailer(log),
              L"   USB装置 sim:writer/1 无法开启：Permission denied。请用 udev 规则 "
              L"70-zephlin-writer.rules 给予用户存取权限（安装包会安装此规则；从源码安装时，以 "
              L"root 执行：" +
                  kUdevCommands + L"），然后重新插上烧录器。\r\n");
}

TEST(WriterAccessNote, NoWriterAtAllAddsNothing) {
    const std::wstring log = checkIdLog({"no-writer"}, Language::English);
    EXPECT_EQ(afterTimeTrailer(log), L"") << log;
}

TEST(WriterAccessNote, OtherReasonsAreNamedWithoutTheUdevAdvice) {
    EXPECT_EQ(writerAccessNote("/dev/hidraw3", EBUSY, "Device or resource busy", Language::English),
              L"   USB device /dev/hidraw3 cannot be opened: Device or resource busy.\r\n");
    EXPECT_EQ(writerAccessNote("/dev/hidraw3", 0, "unknown error", Language::Chinese),
              L"   USB装置 /dev/hidraw3 无法开启：unknown error。\r\n");
    EXPECT_NE(writerAccessNote("/dev/hidraw3", EPERM, "Operation not permitted", Language::English)
                  .find(kUdevCommands),
              std::wstring::npos);
}

} // namespace
} // namespace zephlin
