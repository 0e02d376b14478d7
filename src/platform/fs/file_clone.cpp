#include "platform/fs/file_clone.h"

namespace sdkwire {
namespace {

FileCloner* installed = nullptr;

}  // namespace

FileCloner& file_cloner() { return installed != nullptr ? *installed : system_file_cloner(); }

ScopedFileCloner::ScopedFileCloner(FileCloner& replacement) : previous_(installed) { installed = &replacement; }

ScopedFileCloner::~ScopedFileCloner() { installed = previous_; }

bool remove_extended_attributes(FileCloner& cloner, int file) {
    std::vector<std::string> names;
    if (!cloner.attribute_names(file, names)) return false;
    for (const std::string& name : names)
        if (!cloner.remove_attribute(file, name)) return false;
    return true;
}

}  // namespace sdkwire
