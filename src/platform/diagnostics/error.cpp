#include "platform/diagnostics/error.h"

#include <utility>

namespace sdkwire {

Error::Error(std::string file, std::string message, std::size_t line, std::size_t column, Channel channel)
    : file_(std::move(file)), message_(std::move(message)), line_(line), column_(column), channel_(channel) {
    if (channel_ != Channel::diagnostic || file_.empty()) {
        rendered_ = message_;
        return;
    }
    rendered_ = file_;
    if (line_ != 0) {
        rendered_ += ':' + std::to_string(line_);
        if (column_ != 0) rendered_ += ':' + std::to_string(column_);
    }
    rendered_ += ": " + message_;
}

Error Error::at(std::string file, std::string message, std::size_t line, std::size_t column) {
    return Error(std::move(file), std::move(message), line, column, Channel::diagnostic);
}

Error Error::plain(std::string message) { return Error({}, std::move(message), 0, 0, Channel::diagnostic); }

Error Error::console_line(std::string text, Channel channel) { return Error({}, std::move(text), 0, 0, channel); }

Error Error::with_diagnostic(const std::string& file, const std::string& message) && {
    diagnostic_ = Error::at(file, message).what();
    return std::move(*this);
}

}  // namespace sdkwire
