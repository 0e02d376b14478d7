#include "platform/xcodeproj/parser.h"

#include <algorithm>
#include <future>
#include <optional>

#include "platform/diagnostics/error.h"
#include "platform/text/source_text.h"
#include "platform/xcodeproj/project_text_reader.h"

namespace sdkwire::pbx {

namespace {

// Builds the model's values as the reader reports them, each event as it is read. The objects
// table is not kept as a dictionary: its entries become the model's objects as soon as it closes.
class ModelBuilder final : public ReadEvents {
public:
    explicit ModelBuilder(ProjectModel& model)
        : model_(model), isa_(model.atom("isa")), objects_key_(model.atom("objects")) {}

    void begin_dict(std::size_t offset) override {
        Frame& frame = open(true);
        frame.offset = offset;
        frame.objects_table = depth_ == 2 && frames_[0].is_dict && frames_[0].pending_key == objects_key_;
    }
    void key(std::string_view text, std::size_t offset) override {
        Frame& frame = frames_[depth_ - 1];
        frame.pending_key = model_.atom(text);
        frame.key_offsets.push_back(offset);
    }
    void end_dict() override {
        Frame& frame = frames_[depth_ - 1];
        if (frame.objects_table) {
            objects_seen_ = true;
            close(Value(Dict{}));
            return;
        }
        put_in_key_order(frame);
        // An object keeps its isa apart from its fields: taken out before the copy, it leaves the
        // fields a buffer of their own size.
        std::size_t first = 0;
        if (depth_ >= 2 && frames_[depth_ - 2].objects_table && !frame.dict.empty() && frame.dict.front().key == isa_) {
            object_isa_ = std::move(frame.dict.front().value);
            first = 1;
        }
        close(Value(exact_copy(frame.dict, first)));
    }
    void begin_list() override { open(false); }
    // Where each entry of the objects table begins its value and ends is kept with the object.
    void value_start(std::size_t offset) override {
        if (depth_ == 2 && frames_[1].objects_table) object_value_offset_ = offset;
    }
    void entry_end(std::size_t offset) override {
        if (depth_ == 2 && frames_[1].objects_table)
            model_.objects.back().source_end = static_cast<std::uint32_t>(offset);
    }
    void end_list() override { close(Value(exact_copy(frames_[depth_ - 1].list, 0))); }
    void text(std::string_view text) override { deliver(model_.make_text(text)); }

    // After reading: the top-level fields other than the objects table.
    Dict finish() {
        Dict* top = root_.dict();
        if (top == nullptr) throw ReadProblem{"the file holds no project: its value is not a dictionary", 0};
        if (!objects_seen_) throw ReadProblem{"the file holds no project: it has no objects table", 0};
        erase_if(*top, [this](const Field& field) { return field.key == objects_key_; });
        return std::move(*top);
    }

private:
    struct Frame {
        bool is_dict = false;
        bool objects_table = false;
        std::size_t offset = 0;
        Atom pending_key;
        Dict dict;
        List list;
        std::vector<std::size_t> key_offsets;
    };

    // The frame keeps its buffer for the next container at its depth; the value gets room of the
    // exact size in the model's arena instead of the growth steps.
    template <class Items>
    Items exact_copy(Items& items, std::size_t first) {
        const std::size_t size = items.size() - first;
        Items copy = Items::in_room(model_.arena.room_for<typename Items::value_type>(size), size);
        for (std::size_t i = first; i < items.size(); ++i) copy.push_back(std::move(items[i]));
        items.clear();
        return copy;
    }

    // Frames are kept between uses, so their buffers are not allocated anew for every container.
    Frame& open(bool is_dict) {
        if (frames_.size() == depth_) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.is_dict = is_dict;
        frame.objects_table = false;
        frame.dict.clear();
        frame.list.clear();
        frame.key_offsets.clear();
        return frame;
    }

    void close(Value value) {
        --depth_;
        deliver(std::move(value));
    }

    void deliver(Value value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            return;
        }
        Frame& parent = frames_[depth_ - 1];
        if (parent.objects_table) {
            take_object(parent.pending_key, parent.key_offsets.back(), std::move(value));
            parent.key_offsets.clear();
        } else if (parent.is_dict) {
            parent.dict.push_back(Field{parent.pending_key, std::move(value)});
        } else {
            parent.list.push_back(std::move(value));
        }
    }

    void put_in_key_order(Frame& frame) {
        Dict& dict = frame.dict;
        const auto field_before = [this](const Field& left, const Field& right) {
            return key_before(model_.view(left.key), model_.view(right.key));
        };
        if (!std::is_sorted(dict.begin(), dict.end(), field_before)) {
            const std::vector<std::size_t> order = key_order(dict, model_.texts);
            std::vector<std::size_t> offsets;
            offsets.reserve(order.size());
            for (const std::size_t i : order) offsets.push_back(frame.key_offsets[i]);
            dict = reordered(std::move(dict), order);
            frame.key_offsets = std::move(offsets);
        }
        for (std::size_t i = 1; i < dict.size(); ++i) {
            if (dict[i].key == dict[i - 1].key) {
                const std::size_t later = std::max(frame.key_offsets[i], frame.key_offsets[i - 1]);
                throw ReadProblem{"the key " + in_quotes(model_.view(dict[i].key)) + " is given twice", later};
            }
        }
    }

    // An entry of the objects table becomes an object as soon as it is read, so the table is never
    // held twice.
    void take_object(Atom id, std::size_t offset, Value value) {
        // Named only when something is wrong: building the text for every object costs more than
        // the rest of this function.
        const auto problem = [&](std::string_view before, std::string_view after) {
            return ReadProblem{std::string(before) + in_quotes(model_.view(id)) + std::string(after), offset};
        };
        if (seen_ids_.size() <= id.index) seen_ids_.resize(model_.texts.size() + model_.texts.size() / 2, false);
        if (seen_ids_[id.index]) throw problem("the object ", " is given twice");
        seen_ids_[id.index] = true;
        Dict* fields = value.dict();
        if (fields == nullptr) throw problem("the object ", " is not a dictionary");
        if (!object_isa_) throw problem("the object ", " has no isa");
        const Atom* isa = object_isa_->text();
        if (isa == nullptr) throw problem("the isa of the object ", " is not a text");
        Object& object = model_.objects.emplace_back(Object{id, *isa, std::move(*fields), false});
        object_isa_.reset();
        object.source_begin = static_cast<std::uint32_t>(offset);
        object.value_begin = static_cast<std::uint32_t>(object_value_offset_);
    }

    ProjectModel& model_;
    Atom isa_;
    Atom objects_key_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    Value root_;
    bool objects_seen_ = false;
    std::size_t object_value_offset_ = 0;  // of the entry of the objects table being read
    std::vector<bool> seen_ids_;           // by atom index: the objects read so far
    std::optional<Value> object_isa_;      // of the entry of the objects table being read
};

// The model of a text that may yet be found not to be UTF-8.
void read_model(std::string_view text, ProjectModel& model) {
    // One distinct text per 135 to 280 bytes in the large projects measured (the largest the
    // densest); growing the table costs more than a little room to spare.
    model.texts.reserve(text.size() / 128);
    // Room for more objects than the file can hold (the shortest takes some 80 bytes) and for
    // those a run adds: capacity never touched costs no memory, while growing copies them all.
    model.objects.reserve(text.size() / 64 + 4096);
    // The dictionaries and lists take some 0.6 bytes per byte of the file in the large projects
    // measured; what is reserved and never used is never touched.
    model.arena.reserve(text.size() * 3 / 4);
    ModelBuilder builder(model);
    read_project_text(text, model.path, builder);
    try {
        model.top = builder.finish();
    } catch (const ReadProblem& problem) {
        throw Error::at(model.path, problem.message);
    }
    model.index_objects();
    if (!model.root()) throw Error::at(model.path, "the file holds no project: rootObject names no object");
    model.read_size = text.size();
}

}  // namespace

void parse_project(std::string_view text, ProjectModel& model) {
    // The text is kept with the model, so that what no edit reaches is written back as read; a
    // caller that has moved it there already is spared the copy.
    if (model.source.view().data() != text.data() || model.source.view().size() != text.size())
        model.source = FileText(std::string(text));
    // The file declares itself UTF-8 and is written back as such: other bytes are not carried over.
    // The bytes are checked on a second thread while the text is read, and a text that is not
    // UTF-8 is refused as such whatever else the reading finds wrong. Where no thread can be
    // started, they are checked when the reading is done.
    auto invalid = std::async(std::launch::async | std::launch::deferred, [text] { return first_invalid_utf8(text); });
    const auto refuse_unless_utf8 = [&] {
        if (const auto position = invalid.get())
            throw Error::at(model.path, "not valid UTF-8", position->line, position->column);
    };
    try {
        read_model(text, model);
    } catch (...) {
        refuse_unless_utf8();
        throw;
    }
    refuse_unless_utf8();
}

}  // namespace sdkwire::pbx
