#include "platform/xcodeproj/xcode_project.h"

#include <future>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/parser.h"
#include "platform/xcodeproj/preserving_writer.h"
#include "platform/xcodeproj/self_check.h"
#include "platform/xcodeproj/writer.h"

namespace sdkwire {

namespace {

using pbx::ProjectModel;

constexpr std::string_view project_folder_extension = ".xcodeproj";

std::string project_name_of_folder(std::string_view folder) {
    if (folder.ends_with(project_folder_extension)) folder.remove_suffix(project_folder_extension.size());
    return std::string(folder);
}

// Another program (an editor, the engine's generator) may have written the file since it was
// read: replacing it would lose that program's version, so the save stops instead. Asked before
// the new content is written, and again just before it is put in place.
void check_not_changed_elsewhere(const ProjectModel& model) {
    const std::optional<FileStamp>& read = model.source.stamp();
    if (!read || disk().stamp_of(model.path) == read) return;
    throw Error::at(model.path, "changed by another program while sdkwire ran; nothing of it was replaced; run again");
}

}  // namespace

XcodeProject::XcodeProject(std::unique_ptr<pbx::ProjectModel> model) : model_(std::move(model)) {}
XcodeProject::XcodeProject(XcodeProject&&) noexcept = default;
XcodeProject& XcodeProject::operator=(XcodeProject&&) noexcept = default;
XcodeProject::~XcodeProject() = default;

XcodeProject XcodeProject::open(const std::string& pbxproj_path) {
    auto model = std::make_unique<ProjectModel>();
    model->path = pbxproj_path;
    model->project_name = project_name_of_folder(last_component(textual_parent(pbxproj_path)));
    model->source = disk().read_text(pbxproj_path);
    pbx::parse_project(model->source.view(), *model);
    return XcodeProject(std::move(model));
}

XcodeProject XcodeProject::parse(std::string_view text, const std::string& path, std::string project_folder_name) {
    auto model = std::make_unique<ProjectModel>();
    model->path = path;
    model->project_name = project_name_of_folder(project_folder_name);
    pbx::parse_project(text, *model);
    return XcodeProject(std::move(model));
}

std::string XcodeProject::write() const { return pbx::write_project(*model_); }

void XcodeProject::save() {
    // What no edit reached is written from the text read, where it stands, straight into the new
    // file, and the model is then as if read from the file saved: a later save, or a reopening,
    // goes on from there. A model without a text is written whole, and reading that text into the
    // model that replaces it is the check.
    check_not_changed_elsewhere(*model_);
    if (const auto plan = pbx::PreservingSave::plan(*model_)) {
        const std::vector<std::string_view> pieces = plan->pieces();
        // The model's fingerprint, which the check compares with the text read back, is taken
        // while the text is written and flushed: both only read the model. Where no thread can be
        // started, it is taken when the check asks for it.
        std::future<std::uint64_t> fingerprint = std::async(std::launch::async | std::launch::deferred,
                                                            [this] { return pbx::structure_fingerprint(*model_); });
        // The text saved is read back into the buffer of the text read, which the pieces no
        // longer need by then: the pages it touches are the process's already. Should the check
        // fail with that text gone, the model goes on without one, written whole from then on.
        const auto take_room = [this] { return model_->source.take_buffer(); };
        FileText written;
        try {
            written = disk().replace_file_checked(
                model_->path, pieces,
                [&](std::string_view text) {
                    pbx::check_reads_back(model_->path, fingerprint.get(), text);
                    check_not_changed_elsewhere(*model_);
                },
                take_room);
        } catch (...) {
            if (fingerprint.valid()) fingerprint.wait();
            if (model_->source.view().empty()) model_->forget_source();
            throw;
        }
        if (fingerprint.valid()) fingerprint.wait();  // the model changes next: the reading must be done
        plan->settle(*model_, std::move(written));
        return;
    }
    auto fresh = std::make_unique<ProjectModel>();
    fresh->path = model_->path;
    fresh->project_name = model_->project_name;
    fresh->source = FileText(pbx::write_project(*model_));
    pbx::check_read_back(fresh->path, pbx::structure_fingerprint(*model_), [&] {
        pbx::parse_project(fresh->source.view(), *fresh);
        return pbx::structure_fingerprint(*fresh);
    });
    check_not_changed_elsewhere(*model_);
    disk().replace_file(fresh->path, fresh->source.view());
    model_ = std::move(fresh);
}

}  // namespace sdkwire
