// Construction of the failure classes' messages.
#include "engine/exceptions.h"

#include "engine/symbols.h"

namespace tallix {

namespace {

// A code at or past the list's count becomes 0. The Error constructor applies this to both the
// text and the stored code, so the two always agree.
Message_Code Registered(Message_Code code) { return code < Messages().count() ? code : 0; }

constexpr std::size_t Max_Message = 255;

}  // namespace

// Example: code 300 with 88 registered texts gives the text "Undefined error" and code() 0.
Error::Error(Message_Code code) : Exception(Message_Text(Registered(code))), code_(Registered(code)) {}

void Raise(Message_Code code) { throw Error(code); }

void Raise_Syntax(Message_Code code, std::uint16_t token_index) { throw Syntax_Error(code, token_index); }

std::string Replace_At_Sign(std::string_view text, std::string_view replacement) {
    std::string s(text.substr(0, Max_Message));
    if (std::size_t at = s.find('@'); at != std::string::npos) s.replace(at, 1, replacement);
    // The text is cut to 255 before the "@" is replaced and cut again afterwards, because a long
    // replacement can push it past 255. For example, 250 characters plus a 10-character name make
    // 259, which is then cut to 255.
    if (s.size() > Max_Message) s.resize(Max_Message);
    return s;
}

Token_Error::Token_Error(Message_Code code, std::uint8_t symbol) : Error(code), symbol_(symbol) {
    // The message comes from Error's constructor, and the symbol's name replaces its first "@". A
    // message without "@" keeps its text.
    message_ = Replace_At_Sign(std::string_view(message_).substr(0, 80), Symbol_Name(symbol));
}

}  // namespace tallix
