#include "platform/xcodeproj/self_check.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <optional>
#include <utility>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/bare_text.h"
#include "platform/xcodeproj/hashing.h"
#include "platform/xcodeproj/project_text_reader.h"
#include "platform/xcodeproj/writing_order.h"

namespace sdkwire::pbx {

namespace {

// A fingerprint of what reading events describe. Lists are taken in order; dictionaries as sets
// of entries, since a file may hold an object's keys, or the objects, in any order and still be
// the same project (a kept text is written back in its own order). Both sides run in one process,
// so a hash that is not fixed across builds serves for the texts.
class StructureHash final : public ReadEvents {
public:
    void begin_dict(std::size_t) override { frames_.push_back({true, 0, 0}); }
    void key(std::string_view text, std::size_t) override { frames_.back().key = text_hash(text); }
    void end_dict() override { close(1); }
    void begin_list() override { frames_.push_back({false, 0, 0}); }
    void end_list() override { close(2); }
    void text(std::string_view text) override { deliver(splitmix64(3 ^ text_hash(text))); }

    std::uint64_t value() const { return value_; }
    // The entries of the innermost dictionary open: what they add to its fingerprint so far, and
    // entries read by another StructureHash added to it (the order of entries does not count).
    std::uint64_t open_entries() const { return frames_.back().state; }
    void add_entries(std::uint64_t entries) { frames_.back().state += entries; }

private:
    struct Frame {
        bool is_dict;
        std::uint64_t key;
        std::uint64_t state;
    };

    void close(std::uint64_t tag) {
        const std::uint64_t state = frames_.back().state;
        frames_.pop_back();
        deliver(splitmix64(splitmix64(tag) ^ state));
    }

    void deliver(std::uint64_t value) {
        if (frames_.empty()) {
            value_ = value;
            return;
        }
        Frame& parent = frames_.back();
        if (parent.is_dict) {
            parent.state += splitmix64(parent.key ^ splitmix64(value ^ 0x9e3779b97f4a7c15ULL));  // any order
        } else {
            parent.state = splitmix64(parent.state ^ value);  // in order
        }
    }

    std::vector<Frame> frames_;
    std::uint64_t value_ = 0;
};

// Where an object's entry seems to begin near the middle of a text in Xcode's layout (a line
// indented by two tabs that starts a key), for a text large enough to be worth reading in two
// halves. Only a guess: the reading uses it only if it finds an entry of the objects table there.
std::optional<std::size_t> entry_near_the_middle(std::string_view text) {
    constexpr std::size_t least_size = 256 * 1024;
    constexpr std::size_t searched = 64 * 1024;
    constexpr std::string_view indent = "\n\t\t";
    if (text.size() < least_size) return std::nullopt;
    const std::size_t end = std::min(text.size(), text.size() / 2 + searched);
    for (std::size_t at = text.find(indent, text.size() / 2); at != std::string_view::npos && at < end;
         at = text.find(indent, at + 1)) {
        const std::size_t key = at + indent.size();
        if (key < text.size() && (text[key] == '"' || read_bare[static_cast<unsigned char>(text[key])])) return key;
    }
    return std::nullopt;
}

// Reports the model's content as the reader would report the written file.
class ModelReplay {
public:
    ModelReplay(const ProjectModel& model, ReadEvents& events) : model_(model), events_(events) {}

    void replay() {
        events_.begin_dict(0);
        const std::size_t objects_place = objects_table_place(model_);
        for (std::size_t i = 0; i <= model_.top.size(); ++i) {
            if (i == objects_place) replay_objects();
            if (i == model_.top.size()) break;
            replay_field(model_.top[i]);
        }
        events_.end_dict();
    }

private:
    void replay_objects() {
        events_.key("objects", 0);
        events_.begin_dict(0);
        for (const ObjectIndex index : objects_in_writing_order(model_)) {
            const Object& object = model_.objects[index];
            events_.key(model_.view(object.id), 0);
            events_.begin_dict(0);
            events_.key("isa", 0);
            events_.text(model_.view(object.isa));
            for (const Field& field : object.fields) replay_field(field);
            events_.end_dict();
        }
        events_.end_dict();
    }

    void replay_field(const Field& field) {
        events_.key(model_.view(field.key), 0);
        replay_value(field.value);
    }

    void replay_value(const Value& value) {
        if (const Atom* text = value.text()) {
            events_.text(model_.view(*text));
        } else if (const List* list = value.list()) {
            events_.begin_list();
            for (const Value& item : *list) replay_value(item);
            events_.end_list();
        } else if (const Dict* dict = value.dict()) {
            events_.begin_dict(0);
            for (const Field& field : *dict) replay_field(field);
            events_.end_dict();
        }
    }

    const ProjectModel& model_;
    ReadEvents& events_;
};

}  // namespace

std::uint64_t structure_fingerprint(const ProjectModel& model) {
    StructureHash hash;
    ModelReplay(model, hash).replay();
    return hash.value();
}

void check_read_back(const std::string& path, std::uint64_t written, const std::function<std::uint64_t()>& read_back) {
    std::uint64_t read = 0;
    try {
        read = read_back();
    } catch (const Error& error) {
        throw Error::at(path, "internal error: the text written does not read back: " + error.message());
    }
    if (read != written)
        throw Error::at(path, "internal error: the text written does not read back as the project in memory");
}

void check_reads_back(const ProjectModel& model, std::string_view text) {
    check_reads_back(model.path, structure_fingerprint(model), text);
}

std::uint64_t text_fingerprint_split_at(std::string_view text, const std::string& path, std::size_t entry) {
    // The objects table is the dictionary two deep, and holds nearly all of the text.
    constexpr int objects_depth = 2;
    StructureHash read;
    std::future<std::pair<std::uint64_t, std::size_t>> later =
        std::async(std::launch::async | std::launch::deferred, [&] {
            StructureHash entries;
            entries.begin_dict(entry);
            const std::size_t end = read_dictionary_entries(text, entry, objects_depth, path, entries);
            return std::pair(entries.open_entries(), end);
        });
    bool taken = false;
    const EntriesReadElsewhere elsewhere{entry, objects_depth, [&]() -> std::optional<std::size_t> {
                                             if (taken) return std::nullopt;
                                             taken = true;
                                             // A fault there is the one reading on from here would meet.
                                             const auto [entries, end] = later.get();
                                             read.add_entries(entries);
                                             return end;
                                         }};
    read_project_text(text, path, read, &elsewhere);
    return read.value();
}

std::uint64_t text_fingerprint_in_one(std::string_view text, const std::string& path) {
    StructureHash read;
    read_project_text(text, path, read);
    return read.value();
}

std::uint64_t text_fingerprint(std::string_view text, const std::string& path) {
    if (const std::optional<std::size_t> entry = entry_near_the_middle(text))
        return text_fingerprint_split_at(text, path, *entry);
    return text_fingerprint_in_one(text, path);
}

void check_reads_back(const std::string& path, std::uint64_t written, std::string_view text) {
    check_read_back(path, written, [&] { return text_fingerprint(text, path); });
}

}  // namespace sdkwire::pbx
