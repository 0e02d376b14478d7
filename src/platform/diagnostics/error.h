#pragma once

#include <cstddef>
#include <exception>
#include <string>

namespace sdkwire {

// Where a stop is reported. Most stops are diagnostics on standard error; a few are fixed console
// lines that users' scripts match, and those go exactly where the tool has always put them; the
// two lines about a bad command line are followed by a usage line on standard error.
enum class Channel { diagnostic, standard_output_line, standard_error_line, bad_command_line };

// The one error type of the tool. Thrown anywhere, caught once in main, which prints it and exits 1.
class Error : public std::exception {
public:
    // A problem with a file (or a path), optionally at a 1-based line and column.
    static Error at(std::string file, std::string message, std::size_t line = 0, std::size_t column = 0);
    // A problem that concerns no file in particular.
    static Error plain(std::string message);
    // A fixed console line, printed verbatim on its stream.
    static Error console_line(std::string text, Channel channel);
    // The same stop with one more line, on standard error after the console line:
    // "sdkwire: <file>: <message>", naming the path concerned and what is wrong with it.
    Error with_diagnostic(const std::string& file, const std::string& message) &&;

    const char* what() const noexcept override { return rendered_.c_str(); }
    const std::string& file() const { return file_; }
    const std::string& message() const { return message_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    Channel channel() const { return channel_; }
    // The line added by with_diagnostic() without its "sdkwire: " prefix; empty when none.
    const std::string& diagnostic() const { return diagnostic_; }

private:
    Error(std::string file, std::string message, std::size_t line, std::size_t column, Channel channel);

    std::string file_;
    std::string message_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
    Channel channel_ = Channel::diagnostic;
    std::string rendered_;
    std::string diagnostic_;
};

}  // namespace sdkwire
