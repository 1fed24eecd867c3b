// The numbered messages: one list shared by every layer that reports a failure to the user.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/short_text.h"

namespace tallix {

using Message_Code = std::uint16_t;

// Codes that this calculator raises; every other code of the list is registered but unused.
enum Message : Message_Code {
    Msg_Undefined_Error = 0,
    Msg_Arithmetic_Error = 1,
    Msg_Result_Out_Of_Range = 2,
    Msg_Undefined_Variable = 3,
    Msg_Illegal_Sequence = 4,
    Msg_Missing_Parenthesis = 5,
    Msg_Expression_Too_Long = 6,
    Msg_Wrong_Number_Format = 8,
    Msg_Illegal_Symbol = 9,
    Msg_Incomplete_Expression = 10,
    Msg_Empty_Expression_Line = 11,
    Msg_Too_Few_Arguments = 12,
    Msg_Unexpected_Comma = 13,
    Msg_Value_Too_Large = 14,
    Msg_Illegal_Argument = 15,
    Msg_Line_Too_Long = 16,
    Msg_Illegal_Value = 17,
    Msg_Unexpected_Parenthesis = 18,
    Msg_Value_Out_Of_Range = 19,
    Msg_Illegal_Angle_Syntax = 20,
    Msg_Error_Writing_Image = 48,
    Msg_Write_Error = 57,
    Msg_Accuracy_Not_Reached = 85,
    Msg_Nothing_To_Convert = 86,
};

constexpr std::size_t Message_Capacity = 256;
constexpr std::size_t Message_Length = 40;

// Up to 256 texts of at most 40 characters, indexed by code.
class Message_List {
public:
    // Stores text under the next code and gives that code; gives 0 (and stores nothing) when full.
    Message_Code Register_Message(std::string_view text);
    Message_Code count() const { return count_; }
    // The text of code, or of code 0 when nothing is registered under it.
    std::string_view text(Message_Code code) const;

private:
    Short_Text<Message_Length> texts_[Message_Capacity];
    Message_Code count_ = 0;
};

// The process-wide list: "Undefined error" as code 0, then the 87 texts of the error table.
const Message_List& Messages();

// Message_Text(code): at most 40 characters; an unregistered code reads as code 0.
std::string_view Message_Text(Message_Code code);

}  // namespace tallix
