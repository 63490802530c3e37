#include "production/core/project_export_command.h"

#include "shell/core/control_ids.h"
#include "shell/core/ui_texts.h"
#include "shell/core/workspace_command.h"

#include "common/text_field.h"
#include "common/wide_format.h"

#include "support/checksum16.h"

namespace zephlin {
namespace {

constexpr TextPair kBufferEmpty{L"Buffer is empty", L"代码缓冲区是空的"};

class ProjectExportCommand : public WorkspaceCommand {
public:
    using Export = uint16_t (*)(ZephlinContext*);
    ProjectExportCommand(Workspace& workspace, int buttonId, Export call, CallForm form)
        : WorkspaceCommand(workspace), buttonId_(buttonId), export_(call), form_(form) {}

    TextPair name() const override { return controlText(buttonId_); }
    CallForm form() const override { return form_; }
    bool showsWaitCursor() const override { return form_ == CallForm::Worker; }
    Preparation prepare() override { return handOverProjectImages(workspace_, images_); }
    uint16_t call(ZephlinContext& record) override {
        record.stepFlags |= ZEPHLIN_STEP_IN_SEQUENCE;
        const uint16_t code = export_(&record);
        record.stepFlags &= static_cast<uint16_t>(~ZEPHLIN_STEP_IN_SEQUENCE);
        return code;
    }

private:
    int buttonId_;
    Export export_;
    CallForm form_;
    ImageHandOver images_{workspace_.record()};
};

constexpr TextPair kCancel{L"Cancel", L"取消"};

class SaveKdxCommand : public ProjectExportCommand {
public:
    SaveKdxCommand(Workspace& workspace, SaveKdxSteps steps)
        : ProjectExportCommand(workspace, ids::kSaveKdx, SaveKDX, CallForm::Direct),
          steps_(std::move(steps)) {}

    Preparation prepare() override {
        const Preparation images = ProjectExportCommand::prepare();
        if (images.record == nullptr) {
            return images;
        }
        if (workspace_.part().customerDataFlag == 1 && steps_.confirmCustomerString &&
            !steps_.confirmCustomerString()) {
            return Preparation::refuse(kCancel);
        }
        copyTextField(images.record->projectFolder, ZEPHLIN_PATH_CAPACITY, steps_.projectFolder);
        return images;
    }
    void beforeOutcome(uint16_t resultCode) override {
        if (resultCode == ZEPHLIN_RESULT_PASS && steps_.afterSave) {
            steps_.afterSave(workspace_.record());
        }
    }

private:
    SaveKdxSteps steps_;
};

} // namespace

Preparation handOverProjectImages(Workspace& workspace, ImageHandOver& images) {
    CodeBuffer& buffer = workspace.buffer();
    if (!buffer.anyPageLoaded()) {
        return Preparation::refuse(kBufferEmpty);
    }
    const ZephlinBodyInfo& part = workspace.part();
    ZephlinContext& record = workspace.record();
    images.passMainArea(buffer.readArea(kMainPage));
    images.setCodeAreaChecksum(part.mainAreaSize);
    if (part.secondAreaSize != 0) {
        images.passSecondArea(buffer.readArea(kSecondPage));
        record.dataAreaChecksum = areaChecksum16(images.secondImage(), part.secondAreaSize);
    } else {
        images.skipSecondArea();
        record.dataStart = 0;
        record.dataChecksum = 0;
        record.dataAreaChecksum = 0;
    }
    return Preparation::use(record);
}

std::unique_ptr<Command> makeSaveKdx(Workspace& workspace, SaveKdxSteps steps) {
    return std::make_unique<SaveKdxCommand>(workspace, std::move(steps));
}

bool projectPathFits(std::wstring_view fullPath) {
    return fullPath.size() < ZEPHLIN_PATH_CAPACITY;
}

std::wstring projectPathTooLongText(Language language) {
    const std::wstring most = decimal(ZEPHLIN_PATH_CAPACITY - 1);
    return language == Language::Chinese
               ? L"路径超过" + most + L"个字符：保存在那里的项目无法再次打开。请选择较短的路径。"
               : L"The path has more than " + most +
                     L" characters: a project saved there could not be loaded again. Choose a "
                     L"shorter path.";
}

std::unique_ptr<Command> makeOffLineMode(Workspace& workspace) {
    return std::make_unique<ProjectExportCommand>(workspace, ids::kOffLineMode, OffLineMode,
                                                  CallForm::Worker);
}

} // namespace zephlin
