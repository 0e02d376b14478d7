#include "platform/xcodeproj/canonical_writer.h"

#include <algorithm>

#include "platform/text/hex.h"
#include "platform/xcodeproj/bare_text.h"
#include "platform/xcodeproj/comments.h"
#include "platform/xcodeproj/writing_order.h"

namespace sdkwire::pbx {

namespace {

bool can_stay_bare(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!write_bare[static_cast<unsigned char>(c)]) return false;
    // "//" would start a comment when read back.
    return text.find("//") == std::string_view::npos;
}

}  // namespace

CanonicalWriter::CanonicalWriter(const ProjectModel& model, std::string& out)
    : model_(model), comments_(model), out_(out) {}

void CanonicalWriter::write_project() {
    out_ += "// !$*UTF8*$!\n{\n";
    const std::size_t objects_place = objects_table_place(model_);
    for (std::size_t i = 0; i <= model_.top.size(); ++i) {
        if (i == objects_place) write_objects();
        if (i == model_.top.size()) break;
        const Field& field = model_.top[i];
        out_ += '\t';
        append_text(out_, model_.view(field.key));
        out_ += " = ";
        write_value(field.value, 1, false, true);
        out_ += ";\n";
    }
    out_ += "}\n";
}

void CanonicalWriter::write_objects() {
    out_ += "\tobjects = {\n";
    const std::vector<ObjectIndex> order = objects_in_writing_order(model_);
    std::string_view section;
    for (const ObjectIndex index : order) {
        const std::string_view isa = model_.isa(index);
        if (isa != section) {
            end_section(section);
            section = isa;
            begin_section(section);
        }
        write_object(index);
    }
    end_section(section);
    out_ += "\t};\n";
}

void CanonicalWriter::begin_section(std::string_view isa) {
    out_ += "\n/* Begin ";
    out_ += isa;
    out_ += " section */\n";
}

void CanonicalWriter::end_section(std::string_view isa) {
    if (isa.empty()) return;
    out_ += "/* End ";
    out_ += isa;
    out_ += " section */\n";
}

CanonicalWriter::Placement CanonicalWriter::write_object(ObjectIndex index) {
    const Object& object = model_.objects[index];
    const bool one_line = written_on_one_line(model_.view(object.isa), model_.object_version());
    out_ += "\t\t";
    Placement placement;
    placement.begin = out_.size();
    write_reference(object.id, index);
    out_ += " = ";
    placement.value = out_.size();
    out_ += '{';
    if (!one_line) out_ += "\n\t\t\t";
    out_ += "isa = ";
    append_text(out_, model_.view(object.isa));
    out_ += one_line ? "; " : ";\n";
    for (const Field& field : object.fields) {
        const std::string_view key = model_.view(field.key);
        write_field(key, field.value, 3, one_line, comments_in_field(index, key));
    }
    if (!one_line) out_ += "\t\t";
    out_ += "};";
    placement.end = out_.size();
    out_ += '\n';
    return placement;
}

bool CanonicalWriter::comments_in_field(ObjectIndex index, std::string_view key) const {
    // Xcode names no objects inside the project's attributes, nor the far end of a proxy.
    if (key == "remoteGlobalIDString") return false;
    return !(key == "attributes" && model_.isa(index) == "PBXProject");
}

void CanonicalWriter::write_field(std::string_view key, const Value& value, int indent, bool one_line, bool comments) {
    if (!one_line) tabs(indent);
    append_text(out_, key);
    out_ += " = ";
    write_value(value, indent, one_line, comments);
    out_ += one_line ? "; " : ";\n";
}

void CanonicalWriter::write_item(const Value& item, int indent, bool comments) {
    tabs(indent);
    write_value(item, indent, false, comments);
    out_ += ",\n";
}

void CanonicalWriter::write_value(const Value& value, int indent, bool one_line, bool comments) {
    if (const Atom* text = value.text()) {
        if (!comments) {
            append_text(out_, model_.view(*text));
        } else if (const auto object = model_.find_object(*text)) {
            write_reference(*text, *object);
        } else {
            append_text(out_, model_.view(*text));
        }
    } else if (const List* list = value.list()) {
        out_ += one_line ? "(" : "(\n";
        for (const Value& item : *list) {
            if (!one_line) tabs(indent + 1);
            write_value(item, indent + 1, one_line, comments);
            out_ += one_line ? ", " : ",\n";
        }
        if (!one_line) tabs(indent);
        out_ += ')';
    } else if (const Dict* dict = value.dict()) {
        out_ += one_line ? "{" : "{\n";
        for (const Field& field : *dict)
            write_field(model_.view(field.key), field.value, indent + 1, one_line, comments);
        if (!one_line) tabs(indent);
        out_ += '}';
    }
}

void CanonicalWriter::write_reference(Atom id, ObjectIndex object) {
    append_text(out_, model_.view(id));
    const std::string_view comment = comments_.of(object);
    if (comment.empty()) return;
    out_ += " /* ";
    out_ += comment;
    out_ += " */";
}

void CanonicalWriter::tabs(int count) { out_.append(static_cast<std::size_t>(count), '\t'); }

void append_text(std::string& out, std::string_view text) {
    if (can_stay_bare(text)) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += "\\U00";
                    out += hex_digits(byte, 2, LetterCase::lower);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace sdkwire::pbx
