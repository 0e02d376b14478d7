#include "platform/xcodeproj/preserving_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/xcodeproj/project_text_reader.h"
#include "platform/xcodeproj/canonical_writer.h"
#include "platform/xcodeproj/writing_order.h"

namespace sdkwire::pbx {
namespace {

// A value as its text stands in the source: what it holds, and where each part lies.
struct SourceNode {
    enum class Kind { text, list, dict } kind = Kind::text;
    std::string text;                // a text's content, escapes resolved
    std::size_t begin = 0;           // the value's first byte
    std::size_t entry_begin = 0;     // a dictionary entry's key, or a list item's value
    std::size_t entry_end = 0;       // just past the entry's ";" or the item's ","
    std::vector<std::string> keys;   // a dictionary's keys, in the source's order
    std::vector<SourceNode> values;  // a dictionary's values or a list's items
};

// Builds the tree of one value from the reader's events; offsets are relative to `base`.
class SourceTreeBuilder final : public ReadEvents {
public:
    explicit SourceTreeBuilder(std::size_t base) : base_(base) {}

    void begin_dict(std::size_t) override { open(SourceNode::Kind::dict); }
    void begin_list() override { open(SourceNode::Kind::list); }
    void key(std::string_view text, std::size_t offset) override {
        stack_.back().keys.emplace_back(text);
        pending_entry_ = base_ + offset;
    }
    void value_start(std::size_t offset) override {
        value_start_ = base_ + offset;
        if (!stack_.empty() && stack_.back().kind == SourceNode::Kind::list) pending_entry_ = value_start_;
    }
    void text(std::string_view text) override {
        SourceNode node;
        node.text = text;
        node.begin = value_start_;
        attach(std::move(node));
    }
    void end_dict() override { close(); }
    void end_list() override { close(); }
    void entry_end(std::size_t offset) override { stack_.back().values.back().entry_end = base_ + offset; }
    void item_end(std::size_t offset) override { stack_.back().values.back().entry_end = base_ + offset; }

    SourceNode take() { return std::move(root_); }

private:
    void open(SourceNode::Kind kind) {
        SourceNode node;
        node.kind = kind;
        node.begin = value_start_;
        node.entry_begin = pending_entry_;
        stack_.push_back(std::move(node));
    }
    void close() {
        SourceNode node = std::move(stack_.back());
        stack_.pop_back();
        attach(std::move(node), false);
    }
    void attach(SourceNode node, bool fresh = true) {
        if (fresh) node.entry_begin = pending_entry_;
        if (stack_.empty()) {
            root_ = std::move(node);
        } else {
            stack_.back().values.push_back(std::move(node));
        }
    }

    std::size_t base_;
    std::size_t value_start_ = 0;
    std::size_t pending_entry_ = 0;
    std::vector<SourceNode> stack_;
    SourceNode root_;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

class PreservingWriter {
public:
    explicit PreservingWriter(const ProjectModel& model)
        : model_(model), source_(model.source.view()), canonical_(model, scratch_) {}

    // The edits of the model as pieces of its text and texts written anew; nothing when the model
    // holds no object read from its text, or adds objects and keeps none of those it read.
    std::optional<SplicePlan> plan() {
        std::vector<ObjectIndex> from_source;
        std::vector<ObjectIndex> kept;  // read from the text and not removed since
        std::vector<ObjectIndex> added;
        for (ObjectIndex index = 0; index < model_.objects.size(); ++index) {
            const Object& object = model_.objects[index];
            if (object.from_source()) {
                from_source.push_back(index);
                if (!object.erased) kept.push_back(index);
            } else if (!object.erased) {
                added.push_back(index);
            }
        }
        // New objects are placed among the kept ones only: a removed object's place is gone, as
        // it is once the project is saved and read again, and with none kept there is no place.
        if (kept.empty() && (from_source.empty() || !added.empty())) return std::nullopt;
        for (const ObjectIndex index : from_source) plan_source_object(index);
        for (const Edit& edit : edits_)
            if (edit.text.empty()) removals_.emplace_back(edit.begin, edit.end);
        std::sort(removals_.begin(), removals_.end());
        plan_additions(kept, added);
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            if (a.begin != b.begin) return a.begin < b.begin;
            return (a.end == a.begin) > (b.end == b.begin);  // what goes in at a place, before what replaces from it
        });
        SplicePlan plan;
        std::size_t at = 0;
        for (Edit& edit : edits_) {
            if (edit.begin > at) plan.pieces.push_back({at, edit.begin - at, SplicePlan::from_source});
            if (!edit.text.empty()) {
                const std::size_t text = plan.texts.size();
                for (Placed& placed : edit.placed) placed.text = text;
                plan.placed.insert(plan.placed.end(), edit.placed.begin(), edit.placed.end());
                plan.pieces.push_back({0, edit.text.size(), text});
                plan.texts.push_back(std::move(edit.text));
            }
            at = std::max(at, edit.end);
        }
        if (at < source_.size()) plan.pieces.push_back({at, source_.size() - at, SplicePlan::from_source});
        return plan;
    }

private:
    using Placed = SplicePlan::Placed;
    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string text;
        std::vector<Placed> placed = {};  // the objects the text holds, relative to it
    };

    // Where the line that holds `offset` starts, when only blanks stand before it there.
    std::size_t line_start(std::size_t offset) const {
        std::size_t start = offset;
        while (start > 0 && is_blank(source_[start - 1])) --start;
        return start == 0 || source_[start - 1] == '\n' ? start : offset;
    }
    // Just past the line end after `offset`, when only blanks stand between.
    std::size_t line_end(std::size_t offset) const {
        std::size_t end = offset;
        while (end < source_.size() && is_blank(source_[end])) ++end;
        return end < source_.size() && source_[end] == '\n' ? end + 1 : offset;
    }
    // Whether only blanks stand before `offset` on its line, or only blanks after `end` on its.
    bool starts_line(std::size_t offset) const {
        return line_start(offset) != offset || offset == 0 || source_[offset - 1] == '\n';
    }
    bool ends_line(std::size_t end) const { return line_end(end) != end; }

    void plan_source_object(ObjectIndex index) {
        const Object& object = model_.objects[index];
        if (object.erased) {
            if (starts_line(object.source_begin) && ends_line(object.source_end)) {
                edits_.push_back({line_start(object.source_begin), line_end(object.source_end), {}});
            } else {
                edits_.push_back({object.source_begin, object.source_end, {}});
            }
            return;
        }
        if (!object.changed) return;
        std::size_t value = object.value_begin - object.source_begin;
        std::string text = changed_object_text(index, value);
        if (text == source_.substr(object.source_begin, object.source_end - object.source_begin)) return;
        const std::size_t end = text.size();
        edits_.push_back({object.source_begin, object.source_end, std::move(text), {{index, 0, 0, value, end}}});
    }

    // The text standing for [source_begin, source_end) of an object an edit reached; `value` is
    // set to where its "{" stands in it.
    std::string changed_object_text(ObjectIndex index, std::size_t& value) {
        const Object& object = model_.objects[index];
        const std::size_t value_end = before_blanks(object.source_end - 1);  // the ";" left out
        SourceTreeBuilder builder(object.value_begin);
        try {
            read_project_text(source_.substr(object.value_begin, value_end - object.value_begin), model_.path, builder);
        } catch (const Error&) {
            return canonical_object_text(index, value);  // text between the value and its ";" that is no value
        }
        const SourceNode tree = builder.take();
        if (same_object(tree, object)) {
            return std::string(source_.substr(object.source_begin, object.source_end - object.source_begin));
        }
        if (!multi_line(tree, object.source_end - 1)) return canonical_object_text(index, value);
        std::string text(source_.substr(object.source_begin, line_end(tree.begin + 1) - object.source_begin));
        merge_object_body(tree, index, text);
        const std::size_t closing_line = line_start(closing_of(object.source_end - 1));
        text.append(source_.substr(closing_line, object.source_end - closing_line));
        return text;
    }

    // Without the indentation before the id and the line end after ";", which the source keeps.
    std::string canonical_object_text(ObjectIndex index, std::size_t& value) {
        scratch_.clear();
        const CanonicalWriter::Placement placement = canonical_.write_object(index);
        value = placement.value - placement.begin;
        return scratch_.substr(placement.begin, placement.end - placement.begin);
    }

    std::size_t before_blanks(std::size_t end) const {
        while (end > 0 && (is_blank(source_[end - 1]) || source_[end - 1] == '\n')) --end;
        return end;
    }
    // The closing "}" or ")" of a value whose entry or item ends at `end` (its ";" or ",", or its own end).
    std::size_t closing_of(std::size_t end) const { return before_blanks(end) - 1; }

    // A container laid out one entry per line: its opening line holds nothing after the opener,
    // each entry stands on lines of its own, and its closer starts a line.
    bool multi_line(const SourceNode& node, std::size_t end_of_value_entry) const {
        if (node.kind == SourceNode::Kind::text) return false;
        if (!ends_line(node.begin + 1)) return false;
        for (const SourceNode& value : node.values) {
            if (!starts_line(value.entry_begin) || !ends_line(value.entry_end)) return false;
        }
        return starts_line(closing_of(end_of_value_entry));
    }

    bool same(const SourceNode& node, const Value& value) const {
        switch (node.kind) {
            case SourceNode::Kind::text: return value.is_text() && model_.view(*value.text()) == node.text;
            case SourceNode::Kind::list: {
                const List* list = value.list();
                if (list == nullptr || list->size() != node.values.size()) return false;
                for (std::size_t i = 0; i < list->size(); ++i)
                    if (!same(node.values[i], (*list)[i])) return false;
                return true;
            }
            case SourceNode::Kind::dict: {
                const Dict* dict = value.dict();
                return dict != nullptr && same_entries(node, *dict, nullptr);
            }
        }
        return false;
    }

    // Whether the dictionary's entries are those of the node; `isa`, when given, is one more.
    bool same_entries(const SourceNode& node, const Dict& dict, const Atom* isa) const {
        if (node.keys.size() != dict.size() + (isa != nullptr ? 1 : 0)) return false;
        for (std::size_t i = 0; i < node.keys.size(); ++i) {
            if (isa != nullptr && node.keys[i] == "isa") {
                if (node.values[i].kind != SourceNode::Kind::text || node.values[i].text != model_.view(*isa))
                    return false;
                continue;
            }
            const Value* value = model_.find_in(dict, node.keys[i]);
            if (value == nullptr || !same(node.values[i], *value)) return false;
        }
        return true;
    }

    bool same_object(const SourceNode& tree, const Object& object) const {
        return tree.kind == SourceNode::Kind::dict && same_entries(tree, object.fields, &object.isa);
    }

    std::string_view entry_lines(const SourceNode& value) const {
        const std::size_t begin = line_start(value.entry_begin);
        return source_.substr(begin, line_end(value.entry_end) - begin);
    }

    // A list item's lines, with the "," that a generator may leave out after the last item (as
    // in "(a, b)"): an item the merge keeps may be followed by one it writes.
    std::string item_lines(const SourceNode& item) const {
        std::string lines(entry_lines(item));
        if (source_[item.entry_end - 1] != ',') {
            lines.insert(item.entry_end - line_start(item.entry_begin), ",");
        }
        return lines;
    }

    // The lines between an object's opening line and its closing line.
    void merge_object_body(const SourceNode& tree, ObjectIndex index, std::string& text) {
        const Object& object = model_.objects[index];
        std::vector<std::pair<std::string_view, const Value*>> current;
        const Value isa(object.isa);
        current.emplace_back("isa", &isa);
        for (const Field& field : object.fields) current.emplace_back(model_.view(field.key), &field.value);
        merge_dict_body(
            tree, current, 3, [&](std::string_view key) { return canonical_.comments_in_field(index, key); }, text);
    }

    void merge_dict_body(const SourceNode& node, const std::vector<std::pair<std::string_view, const Value*>>& current,
                         int indent, const std::function<bool(std::string_view)>& comments_for, std::string& text) {
        std::unordered_map<std::string_view, std::size_t> in_source;
        for (std::size_t i = 0; i < node.keys.size(); ++i) in_source.emplace(node.keys[i], i);
        std::unordered_map<std::string_view, const Value*> now;
        for (const auto& [key, value] : current) now.emplace(key, value);
        // A new entry goes where Xcode would put it: before the first entry of the source that
        // sorts after it.
        std::vector<std::pair<std::string_view, const Value*>> added;
        for (const auto& entry : current)
            if (!in_source.contains(entry.first)) added.push_back(entry);
        std::size_t next_added = 0;
        const auto write_added_before = [&](std::optional<std::string_view> key) {
            while (next_added < added.size() && (!key || key_before(added[next_added].first, *key))) {
                write_canonical_field(added[next_added].first, *added[next_added].second, indent,
                                      comments_for(added[next_added].first), text);
                ++next_added;
            }
        };
        for (std::size_t i = 0; i < node.keys.size(); ++i) {
            const std::string_view key = node.keys[i];
            write_added_before(key);
            const auto found = now.find(key);
            if (found == now.end()) continue;  // removed
            const SourceNode& value = node.values[i];
            const Value& wanted = *found->second;
            if (same(value, wanted)) {
                text += entry_lines(value);
            } else if (value.kind == SourceNode::Kind::dict && wanted.dict() != nullptr &&
                       multi_line(value, value.entry_end - 1)) {
                std::vector<std::pair<std::string_view, const Value*>> inner;
                for (const Field& field : *wanted.dict()) inner.emplace_back(model_.view(field.key), &field.value);
                open_lines(value, text);
                const bool comments = comments_for(key);
                merge_dict_body(
                    value, inner, indent + 1, [comments](std::string_view) { return comments; }, text);
                close_lines(value.entry_end - 1, text);
            } else if (value.kind == SourceNode::Kind::list && wanted.list() != nullptr &&
                       multi_line(value, value.entry_end - 1)) {
                open_lines(value, text);
                merge_list_body(value, *wanted.list(), indent + 1, comments_for(key), text);
                close_lines(value.entry_end - 1, text);
            } else {
                write_canonical_field(key, wanted, indent, comments_for(key), text);
            }
        }
        write_added_before(std::nullopt);
    }

    // Whether the text of the source is the id of an object added since it was read. Such an id
    // named an object removed since (new ids are never texts the project holds), so its line in
    // the source is not the added object's: taken for it, it would keep the removed object's
    // place, and the lines between would be written anew.
    bool names_object_added(const SourceNode& item) const {
        if (item.kind != SourceNode::Kind::text) return false;
        const std::optional<ObjectIndex> object = model_.find_object(item.text);
        return object && !model_.objects[*object].from_source();
    }

    void merge_list_body(const SourceNode& node, const List& list, int indent, bool comments, std::string& text) {
        // How many of each text the list still holds ahead of the walk, so that an item of the
        // source that is no longer there is told apart from one that comes later.
        std::unordered_map<std::string_view, std::size_t> ahead;
        for (const Value& item : list)
            if (item.is_text()) ++ahead[model_.view(*item.text())];
        std::size_t i = 0;
        std::size_t j = 0;
        const auto still_ahead = [&](const SourceNode& item) {
            if (item.kind == SourceNode::Kind::text) {
                const auto found = ahead.find(item.text);
                return found != ahead.end() && found->second > 0;
            }
            return std::any_of(list.begin() + static_cast<std::ptrdiff_t>(j), list.end(),
                               [&](const Value& value) { return same(item, value); });
        };
        const auto pass = [&](const Value& item) {
            if (item.is_text()) --ahead[model_.view(*item.text())];
            ++j;
        };
        while (i < node.values.size() || j < list.size()) {
            if (i < node.values.size() && names_object_added(node.values[i])) {
                ++i;  // an object removed, whose id an object added since has taken
            } else if (i < node.values.size() && j < list.size() && same(node.values[i], list[j])) {
                text += item_lines(node.values[i++]);
                pass(list[j]);
            } else if (i < node.values.size() && !still_ahead(node.values[i])) {
                ++i;  // removed
            } else if (j < list.size()) {
                scratch_.clear();
                canonical_.write_item(list[j], indent, comments);
                text += scratch_;
                pass(list[j]);
            } else {
                ++i;
            }
        }
    }

    // The entry's lines up to and including the one that opens its value; the closing line.
    void open_lines(const SourceNode& value, std::string& text) const {
        const std::size_t begin = line_start(value.entry_begin);
        text += source_.substr(begin, line_end(value.begin + 1) - begin);
    }
    void close_lines(std::size_t end_of_entry, std::string& text) const {
        const std::size_t begin = line_start(closing_of(end_of_entry));
        text += source_.substr(begin, line_end(end_of_entry + 1) - begin);
    }

    void write_canonical_field(std::string_view key, const Value& value, int indent, bool comments, std::string& text) {
        scratch_.clear();
        canonical_.write_field(key, value, indent, false, comments);
        text += scratch_;
    }

    // Objects added: into their section at their place by id, or a new section in isa order.
    void plan_additions(const std::vector<ObjectIndex>& kept, std::vector<ObjectIndex> added) {
        std::sort(added.begin(), added.end(),
                  [this](ObjectIndex a, ObjectIndex b) { return written_before(model_, a, b); });
        std::size_t next = 0;
        while (next < added.size()) {
            const std::string_view isa = model_.isa(added[next]);
            std::size_t end = next;
            while (end < added.size() && model_.isa(added[end]) == isa) ++end;
            std::vector<ObjectIndex> same_isa;
            for (const ObjectIndex index : kept)
                if (model_.isa(index) == isa) same_isa.push_back(index);
            if (same_isa.empty()) {
                plan_new_section(kept, isa,
                                 {added.begin() + static_cast<std::ptrdiff_t>(next),
                                  added.begin() + static_cast<std::ptrdiff_t>(end)});
            } else {
                for (std::size_t i = next; i < end; ++i) plan_in_section(same_isa, added[i]);
            }
            next = end;
        }
    }

    void plan_in_section(const std::vector<ObjectIndex>& same_isa, ObjectIndex index) {
        const std::string_view id = model_.id(index);
        scratch_.clear();
        const std::vector<Placed> placed = {placed_at(index, canonical_.write_object(index))};
        for (const ObjectIndex existing : same_isa) {
            if (model_.id(existing) > id) {
                const std::size_t at = line_start(model_.objects[existing].source_begin);
                edits_.push_back({at, at, scratch_, placed});
                return;
            }
        }
        const Object& last = model_.objects[same_isa.back()];
        edits_.push_back({line_end(last.source_end), line_end(last.source_end), scratch_, placed});
    }

    static Placed placed_at(ObjectIndex index, const CanonicalWriter::Placement& placement) {
        return {index, 0, placement.begin, placement.value, placement.end};
    }

    void plan_new_section(const std::vector<ObjectIndex>& kept, std::string_view isa,
                          const std::vector<ObjectIndex>& objects) {
        scratch_.clear();
        canonical_.begin_section(isa);
        std::vector<Placed> placed;
        for (const ObjectIndex index : objects) placed.push_back(placed_at(index, canonical_.write_object(index)));
        canonical_.end_section(isa);
        // After the section of the greatest isa before it, else before the first section: after
        // the last object of the text before it, or before the first object of the text.
        std::optional<ObjectIndex> before;
        ObjectIndex first = kept.front();
        for (const ObjectIndex index : kept) {
            const std::uint32_t begin = model_.objects[index].source_begin;
            if (model_.isa(index) < isa && (!before || begin > model_.objects[*before].source_begin)) before = index;
            if (begin < model_.objects[first].source_begin) first = index;
        }
        if (before) {
            std::size_t at = past_removals(line_end(model_.objects[*before].source_end));
            const std::string end_comment = "/* End " + std::string(model_.isa(*before)) + " section */";
            if (source_.substr(at).starts_with(end_comment)) at = line_end(at + end_comment.size());
            edits_.push_back({at, at, scratch_, placed});
            return;
        }
        std::size_t at = before_removals(line_start(model_.objects[first].source_begin));
        const std::string begin_comment = "/* Begin " + std::string(model_.isa(first)) + " section */\n";
        if (at >= begin_comment.size() &&
            source_.substr(at - begin_comment.size(), begin_comment.size()) == begin_comment) {
            at -= begin_comment.size();
            if (at > 0 && source_[at - 1] == '\n') --at;  // the blank line before it
            // Before the blank line that opens the first section: the new section brings its own.
            edits_.push_back({at, at, scratch_, placed});
            return;
        }
        edits_.push_back({at, at, scratch_, placed});
    }

    // Where the text goes on once the removals that meet `at` are made: past those that start
    // there, or before those that end there. A new section is placed against the text that stays
    // (a section's end or start), as it is in the text a save of the removals alone would give.
    std::size_t past_removals(std::size_t at) const {
        for (;;) {
            const auto found = std::lower_bound(removals_.begin(), removals_.end(), std::pair(at, std::size_t{0}));
            if (found == removals_.end() || found->first != at) return at;
            at = found->second;
        }
    }
    std::size_t before_removals(std::size_t at) const {
        for (;;) {
            // The removals do not overlap: in the order of their starts, their ends are in order too.
            const auto found =
                std::lower_bound(removals_.begin(), removals_.end(), at,
                                 [](const auto& removal, std::size_t end) { return removal.second < end; });
            if (found == removals_.end() || found->second != at) return at;
            at = found->first;
        }
    }

    const ProjectModel& model_;
    std::string_view source_;
    std::string scratch_;
    CanonicalWriter canonical_;
    std::vector<Edit> edits_;
    std::vector<std::pair<std::size_t, std::size_t>> removals_;  // the objects' texts removed, in order
};

// Where each piece goes in the text written.
std::vector<std::size_t> destinations(const SplicePlan& plan, std::size_t& size) {
    std::vector<std::size_t> at;
    at.reserve(plan.pieces.size());
    size = 0;
    for (const SplicePlan::Piece& piece : plan.pieces) {
        at.push_back(size);
        size += piece.length;
    }
    return at;
}

// The objects' places in the text written, as if the model had been read from it.
void move_places(const SplicePlan& plan, ProjectModel& model) {
    std::size_t size = 0;
    const std::vector<std::size_t> at = destinations(plan, size);
    std::vector<std::size_t> text_at(plan.texts.size(), 0);
    for (std::size_t i = 0; i < plan.pieces.size(); ++i)
        if (plan.pieces[i].text != SplicePlan::from_source) text_at[plan.pieces[i].text] = at[i];
    // Objects the edits did not reach stay inside one piece of the text, in order.
    std::size_t piece = 0;
    for (Object& object : model.objects) {
        if (object.erased) {
            object.source_begin = object.value_begin = object.source_end = 0;
            continue;
        }
        if (!object.from_source()) continue;
        while (piece < plan.pieces.size() &&
               (plan.pieces[piece].text != SplicePlan::from_source ||
                plan.pieces[piece].source_begin + plan.pieces[piece].length < object.source_end)) {
            ++piece;
        }
        if (piece == plan.pieces.size() || plan.pieces[piece].source_begin > object.source_begin) continue;
        const std::size_t shift_to = at[piece];
        const std::size_t shift_from = plan.pieces[piece].source_begin;
        object.source_begin = static_cast<std::uint32_t>(object.source_begin - shift_from + shift_to);
        object.value_begin = static_cast<std::uint32_t>(object.value_begin - shift_from + shift_to);
        object.source_end = static_cast<std::uint32_t>(object.source_end - shift_from + shift_to);
    }
    // Those written anew are where their texts put them.
    for (const SplicePlan::Placed& placed : plan.placed) {
        Object& object = model.objects[placed.object];
        const std::size_t base = text_at[placed.text];
        object.source_begin = static_cast<std::uint32_t>(base + placed.begin);
        object.value_begin = static_cast<std::uint32_t>(base + placed.value);
        object.source_end = static_cast<std::uint32_t>(base + placed.end);
    }
    for (Object& object : model.objects) object.changed = false;
}

}  // namespace

bool write_preserving(const ProjectModel& model, std::string& out) {
    out.clear();
    const std::optional<PreservingSave> save = PreservingSave::plan(model);
    if (!save) return false;
    out = joined(save->pieces());
    return true;
}

std::optional<PreservingSave> PreservingSave::plan(const ProjectModel& model) {
    std::optional<SplicePlan> plan = PreservingWriter(model).plan();
    if (!plan) return std::nullopt;
    return PreservingSave(std::move(*plan), model.source.view());
}

std::vector<std::string_view> PreservingSave::pieces() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(plan_.pieces.size());
    for (const SplicePlan::Piece& piece : plan_.pieces) {
        pieces.push_back(piece.text == SplicePlan::from_source ? source_.substr(piece.source_begin, piece.length)
                                                               : std::string_view(plan_.texts[piece.text]));
    }
    return pieces;
}

void PreservingSave::settle(ProjectModel& model, FileText written) const {
    move_places(plan_, model);
    model.source = std::move(written);
    model.read_size = model.source.view().size();
}

}  // namespace sdkwire::pbx
