// A writer that is present but cannot be opened: the device exports still
// answer "USB Connect error", and the writer-access functions tell why and
// which writers the system shows.
#include "tests/support/device_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace zephlin {
namespace {

using sim::Fault;
using testing::DeviceTest;
using testing::withFault;

constexpr const wchar_t* kPart = L"Nerel A1(3V)";

struct Freed {
    void operator()(ZephlinWriterInfo* list) const { ZephlinFreeWriters(list); }
};
using WriterList = std::unique_ptr<ZephlinWriterInfo, Freed>;

struct Seen {
    std::string path;
    uint16_t productId;
    int32_t canOpen;
    int32_t systemError;
    std::string reason;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> entries(const WriterList& list) {
    std::vector<Seen> seen;
    for (const ZephlinWriterInfo* w = list.get(); w != nullptr; w = w->next) {
        seen.push_back({w->path, w->productId, w->canOpen, w->systemError, w->reason});
    }
    return seen;
}

const std::string kPermissionDenied = std::generic_category().message(EACCES);

class WriterAccessTest : public DeviceTest {};

TEST_F(WriterAccessTest, AWriterThatRefusesToOpenIsNamedWithTheSystemsReason) {
    start(withFault(Fault::AccessDenied));
    record(kPart);
    EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_NO_WRITER);

    const WriterList failure(ZephlinGetWriterOpenFailure());
    EXPECT_EQ(entries(failure), (std::vector<Seen>{{"sim:writer/1", ZEPHLIN_WRITER_PRODUCT_ID, 0,
                                                    EACCES, kPermissionDenied}}));
    EXPECT_EQ(entries(WriterList(ZephlinEnumerateWriters())), entries(failure));
}

TEST_F(WriterAccessTest, NoWriterAndAWriterThatOpensLeaveNoFailure) {
    start(withFault(Fault::NoWriter));
    record(kPart);
    EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_NO_WRITER);
    EXPECT_EQ(ZephlinGetWriterOpenFailure(), nullptr) << "nothing was there to refuse";
    EXPECT_EQ(ZephlinEnumerateWriters(), nullptr);

    start(withFault(Fault::AccessDenied));
    EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_NO_WRITER);
    writer().removeFault(Fault::AccessDenied);
    EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(ZephlinGetWriterOpenFailure(), nullptr) << "the last opening succeeded";
}

TEST_F(WriterAccessTest, SelectingAnotherWriterForgetsTheFailure) {
    start(withFault(Fault::AccessDenied));
    record(kPart);
    EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_NO_WRITER);
    start();
    EXPECT_EQ(ZephlinGetWriterOpenFailure(), nullptr);
}

TEST_F(WriterAccessTest, TheListShowsEveryInterfaceAndWhetherItOpens) {
    start(withFault(Fault::UnopenableInterface));
    const std::string busy = std::generic_category().message(EBUSY);
    EXPECT_EQ(entries(WriterList(ZephlinEnumerateWriters())),
              (std::vector<Seen>{{"sim:busy", ZEPHLIN_WRITER_PRODUCT_ID, 0, EBUSY, busy},
                                 {"sim:writer/1", ZEPHLIN_WRITER_PRODUCT_ID, 1, 0, ""}}));

    // The busy interface is skipped, as when any export opens the writer.
    record(kPart);
    EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_PASS);
    EXPECT_EQ(ZephlinGetWriterOpenFailure(), nullptr);
}

// A station with several boxes names the one to use by its serial string or
// its device node; a name no box has gives "USB Connect error", never
// another box.
TEST_F(WriterAccessTest, AChosenWriterIsOpenedByItsSerialStringOrNodeAndNoOtherIs) {
    start();
    ZephlinSimulatorOptions options{};
    options.structSize = sizeof options;
    options.serialNumber = "SIM-2";
    ASSERT_EQ(ZephlinUseSimulatedWriter(&options, nullptr, 0), 1);
    const WriterList listed(ZephlinEnumerateWriters());
    ASSERT_NE(listed, nullptr);
    EXPECT_STREQ(listed->serialNumber, "SIM-2");
    const std::string node = listed->path;
    record(kPart);

    for (const char* chosen : {"SIM-2", node.c_str(), "", static_cast<const char*>(nullptr)}) {
        ASSERT_EQ(ZephlinChooseWriter(chosen), 1);
        EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_PASS) << (chosen ? chosen : "NULL");
    }
    for (const char* other : {"SIM-1", "/dev/hidraw9"}) {
        ASSERT_EQ(ZephlinChooseWriter(other), 1);
        EXPECT_EQ(call(CheckID), ZEPHLIN_RESULT_NO_WRITER) << other;
        EXPECT_EQ(ZephlinGetWriterOpenFailure(), nullptr) << "no box refused: none was chosen";
    }
    ZephlinChooseWriter(nullptr);
}

TEST(WriterAccess, FreeingNothingDoesNothing) {
    ZephlinFreeWriters(nullptr);
}

} // namespace
} // namespace zephlin
