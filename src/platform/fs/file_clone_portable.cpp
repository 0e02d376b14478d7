#include <cerrno>

#include "platform/fs/file_clone.h"

namespace sdkwire {
namespace {

// Systems whose clone call the tool does not know copy: there is nothing to settle.
class NoFileCloner final : public FileCloner {
public:
    bool clone(int, int, const std::string&) override {
        errno = ENOTSUP;
        return false;
    }
    bool attribute_names(int, std::vector<std::string>& names) override {
        names.clear();
        return true;
    }
    bool remove_attribute(int, const std::string&) override { return true; }
};

}  // namespace

FileCloner& system_file_cloner() {
    static NoFileCloner cloner;
    return cloner;
}

}  // namespace sdkwire
