// The failure classes: every failure shown to the user is one of these, carrying a numbered message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/messages.h"

namespace tallix {

// Base of the family; the window and the CLI show what() and nothing else.
class Exception : public std::exception {
public:
    explicit Exception(std::string_view message) : message_(message) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }

protected:
    std::string message_;
};

// A numbered message. An unregistered code becomes 0; an "@" in the text stays.
class Error : public Exception {
public:
    explicit Error(Message_Code code);
    Message_Code code() const { return code_; }

private:
    Message_Code code_;
};

// A syntax fault at token_index (1 to count + 1) of a line's expression.
class Syntax_Error : public Error {
public:
    Syntax_Error(Message_Code code, std::uint16_t token_index) : Error(code), token_index_(token_index) {}
    std::uint16_t token_index() const { return token_index_; }

private:
    std::uint16_t token_index_;
};

// A fault naming a symbol: its name replaces the first "@" of the message.
class Token_Error : public Error {
public:
    Token_Error(Message_Code code, std::uint8_t symbol);
    std::uint8_t symbol() const { return symbol_; }

private:
    std::uint8_t symbol_;
};

// A function argument outside its domain; the evaluator turns it into code 15 naming the function.
class Arg_Exception : public Exception {
public:
    Arg_Exception() : Exception(Message_Text(Msg_Illegal_Argument)) {}
};

// Throw an Error or a Syntax_Error from out of line: a hot path that only calls these keeps no
// exception object, string or clean-up of its own, which it would otherwise set up on every run.
[[noreturn, gnu::noinline, gnu::cold]] void Raise(Message_Code code);
[[noreturn, gnu::noinline, gnu::cold]] void Raise_Syntax(Message_Code code, std::uint16_t token_index);

// Replaces the first "@" of text by replacement; the result holds at most 255 characters.
std::string Replace_At_Sign(std::string_view text, std::string_view replacement);

}  // namespace tallix
