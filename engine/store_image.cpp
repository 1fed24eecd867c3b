// The saved image of the line store: every field written in the image's order, little-endian, with
// ten-byte reals, so the bytes are the same on every machine and across versions.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "mathlib/elementary.h"

namespace tallix {

namespace {

class Writer {
public:
    explicit Writer(std::uint8_t* out) : p_(out) {}
    void u8(std::uint8_t v) { *p_++ = v; }
    void u16(std::uint16_t v) { u8(static_cast<std::uint8_t>(v)); u8(static_cast<std::uint8_t>(v >> 8)); }
    void u32(std::uint32_t v) { u16(static_cast<std::uint16_t>(v)); u16(static_cast<std::uint16_t>(v >> 16)); }
    void real(Real v) {
        // x87 extended: 8 mantissa bytes then sign and exponent, already little-endian in memory.
        std::uint8_t raw[sizeof(Real)] = {};
        std::memcpy(raw, &v, image::Real_Size);
        for (std::size_t i = 0; i < image::Real_Size; ++i) u8(raw[i]);
    }
    void set(const Symbol_Set& s) { for (std::uint8_t b : s.bytes) u8(b); }
    template <std::size_t N>
    void text(const Short_Text<N>& t) {
        u8(t.length);
        for (char c : t.chars) u8(static_cast<std::uint8_t>(c));
    }

private:
    std::uint8_t* p_;
};

// Reads the image field by field. An index field above its limit (a damaged image) reads as 0 and
// marks what is being read as damaged, so that nothing later follows it out of its array.
class Reader {
public:
    explicit Reader(const std::uint8_t* in) : p_(in) {}
    std::uint8_t u8() { return *p_++; }
    std::uint16_t u16() { const std::uint16_t lo = u8(); return static_cast<std::uint16_t>(lo | u8() << 8); }
    std::uint32_t u32() { const std::uint32_t lo = u16(); return lo | static_cast<std::uint32_t>(u16()) << 16; }
    std::uint8_t index(unsigned limit) {
        const std::uint8_t v = u8();
        if (v <= limit) return v;
        damaged_ = true;
        return 0;
    }
    // The one decoder of ten-byte reals. The integer bit must be set exactly when the exponent is not
    // zero; the other encodings (unnormals, pseudo-denormals, pseudo-infinities, pseudo-NaNs) are not
    // numbers the arithmetic handles consistently, so they read as a quiet NaN, like any non-finite value.
    Real real() {
        std::array<std::uint8_t, sizeof(Real)> raw{};
        for (std::size_t i = 0; i < image::Real_Size; ++i) raw[i] = u8();
        const bool integer_bit = (raw[7] & 0x80) != 0;
        const bool exponent_zero = raw[8] == 0 && (raw[9] & 0x7F) == 0;
        if (integer_bit == exponent_zero) return std::numeric_limits<Real>::quiet_NaN();
        Real v = 0;
        std::memcpy(&v, raw.data(), image::Real_Size);
        return v;
    }
    void set(Symbol_Set& s) { for (std::uint8_t& b : s.bytes) b = u8(); }
    // A length beyond the capacity (a damaged image) is cut to it.
    template <std::size_t N>
    void text(Short_Text<N>& t) {
        const std::uint8_t length = u8();
        for (char& c : t.chars) c = static_cast<char>(u8());
        t.length = static_cast<std::uint8_t>(length <= N ? length : N);
    }

    void mark_damaged() { damaged_ = true; }
    // Whether an index read since the last call was out of range.
    bool take_damage() {
        const bool d = damaged_;
        damaged_ = false;
        return d;
    }

private:
    const std::uint8_t* p_;
    bool damaged_ = false;
};

void Put(Writer& w, const Token& t) {
    w.u8(t.parent);
    for (std::uint8_t c : t.child) w.u8(c);
    w.u8(t.precedence);
    w.u8(t.symbol);
    w.u8(t.text_offset);
    w.u8(t.has_value ? 1 : 0);
    w.real(t.value);
}

void Get(Reader& r, Token& t) {
    t.parent = r.index(Token_Slots - 1);
    for (std::uint8_t& c : t.child) c = r.index(Token_Slots - 1);
    t.precedence = r.u8();
    t.symbol = r.index(Symbol_Count - 1);
    t.text_offset = r.u8();
    t.has_value = r.u8() != 0;
    t.value = r.real();
}

void Put(Writer& w, const Expression& e) {
    w.u32(static_cast<std::uint32_t>(e.count));
    w.set(e.names_used);
    for (const Token& t : e.tokens) Put(w, t);
}

// Every link stays inside the slots, whatever the stage; the slots past count + 1 keep what an earlier,
// longer expression left there.
void Get(Reader& r, Expression& e) {
    e.count = static_cast<std::int32_t>(r.u32());
    if (e.count < 0 || e.count > Max_Tokens) {
        r.mark_damaged();
        e.count = 0;
    }
    r.set(e.names_used);
    // Token 0 is rebuilt after loading: what it held damages nothing.
    const bool damaged = r.take_damage();
    Get(r, e.tokens[0]);
    r.take_damage();
    if (damaged) r.mark_damaged();
    for (std::size_t i = 1; i < e.tokens.size(); ++i) Get(r, e.tokens[i]);
}

// From stage 1 on, the tokens in use (slots 1 to count + 1) link only among themselves, and their
// numbers are finite, as the tokenizer makes them.
bool Tokens_Sound(const Expression& e) {
    const auto end = static_cast<std::size_t>(e.count) + 1;
    for (std::size_t i = 1; i <= end; ++i) {
        const Token& t = e.tokens[i];
        if (Is_Number(t.symbol) && !std::isfinite(t.value)) return false;
        if (t.parent > end) return false;
        for (const std::uint8_t c : t.child)
            if (c > end) return false;
    }
    return true;
}

// Token 0 is rebuilt, and a compiled line that could lead out of range goes back to being its text,
// to be read afresh. A line at stage 0 is tokenized afresh before any use, so only its texts matter.
void Repair(Expression_Line& line, bool damaged) {
    Expression& e = line.expression;
    e.tokens[0] = Token{};
    e.tokens[0].has_value = true;
    if (line.target < Sym_T || line.target > Sym_Z) line.target = Sym_T;
    const std::size_t length = line.display.size() + line.input.size();
    if (line.caret > length) line.caret = static_cast<std::uint16_t>(length);
    if (line.stage == Stage_Input) return;
    if (!damaged && line.stage <= Stage_Parsed && Tokens_Sound(e)) return;
    Short_Text<127> text = line.display;
    text.append(line.input.view());
    const auto caret = static_cast<std::uint16_t>(line.caret < text.size() ? line.caret : text.size());
    Reset_Line(line);
    Set_Input(line, text.view(), caret);
}

}  // namespace

void Line_Store::Save_Image(Image& out) {
    random_state = Random_State();
    Writer w(out.data());
    w.u16(current_line);
    w.u16(0);
    w.u32(static_cast<std::uint32_t>(random_state));
    w.u8(degrees);
    w.u8(last_stored);
    w.set(defined);
    w.set(reserved);
    for (Real v : values) w.real(v);
    for (const Expression_Line& line : lines) {
        Put(w, line.expression);
        w.u16(line.caret);
        w.u8(line.target);
        w.u8(line.stage);
        w.text(line.display);
        w.text(line.input);
    }
    for (const User_Function& f : user_functions) {
        w.text(f.name);
        w.u8(f.symbol);
        w.u8(f.parameters);
        Put(w, f.expression);
    }
    w.u32(0);  // the current line's address has no meaning outside this run
}

void Line_Store::Load_Image(const Image& in) {
    Reader r(in.data());
    current_line = r.u16();
    if (current_line < 1 || current_line > Line_Count) current_line = 1;
    r.u16();
    random_state = static_cast<std::int32_t>(r.u32());
    degrees = r.u8() != 0 ? 1 : 0;
    last_stored = r.u8();
    r.set(defined);
    r.set(reserved);
    for (Real& v : values) v = r.real();
    // The result panel shows the last stored name right after loading: only a target can be one.
    if (last_stored != 0 && (last_stored < Sym_T || last_stored > Sym_Z)) last_stored = defined.has(Sym_T) ? Sym_T : 0;
    for (Expression_Line& line : lines) {
        Get(r, line.expression);
        line.caret = r.u16();
        line.target = r.u8();
        line.stage = r.u8();
        r.text(line.display);
        r.text(line.input);
        Repair(line, r.take_damage());
    }
    for (std::size_t i = 0; i < user_functions.size(); ++i) {
        User_Function& f = user_functions[i];
        r.text(f.name);
        r.u8();  // the slot's code is fixed by its place
        f.symbol = static_cast<Symbol_Code>(Sym_First_User_Function + i);
        f.parameters = r.u8();
        Get(r, f.expression);  // the names stay with this store: the symbol table's slots are not written
        // A damaged slot is emptied; no function takes more than three arguments.
        if (r.take_damage() || f.parameters > 3) f = User_Function{{}, f.symbol, 0, Expression{}};
    }
    r.u32();
    Set_Random_State(random_state);
}

}  // namespace tallix
