// The saved image of the line store: every field written in the image's order, little-endian, with
// ten-byte reals, so the bytes are the same on every machine and across versions.
#include <cstring>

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

class Reader {
public:
    explicit Reader(const std::uint8_t* in) : p_(in) {}
    std::uint8_t u8() { return *p_++; }
    std::uint16_t u16() { const std::uint16_t lo = u8(); return static_cast<std::uint16_t>(lo | u8() << 8); }
    std::uint32_t u32() { const std::uint32_t lo = u16(); return lo | static_cast<std::uint32_t>(u16()) << 16; }
    Real real() {
        Real v = 0;
        std::uint8_t raw[sizeof(Real)] = {};
        for (std::size_t i = 0; i < image::Real_Size; ++i) raw[i] = u8();
        std::memcpy(&v, raw, image::Real_Size);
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

private:
    const std::uint8_t* p_;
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
    t.parent = r.u8();
    for (std::uint8_t& c : t.child) c = r.u8();
    t.precedence = r.u8();
    t.symbol = r.u8();
    t.text_offset = r.u8();
    t.has_value = r.u8() != 0;
    t.value = r.real();
}

void Put(Writer& w, const Expression& e) {
    w.u32(static_cast<std::uint32_t>(e.count));
    w.set(e.names_used);
    for (const Token& t : e.tokens) Put(w, t);
}

void Get(Reader& r, Expression& e) {
    e.count = static_cast<std::int32_t>(r.u32());
    r.set(e.names_used);
    for (Token& t : e.tokens) Get(r, t);
}

// A compiled line whose tokens are out of range (a damaged image) cannot be checked or walked safely.
// A line at stage 0 is tokenized afresh before any use, so only its texts matter.
bool Compiled_Form_Sound(const Expression_Line& line) {
    if (line.stage == Stage_Input) return true;
    const Expression& e = line.expression;
    if (e.count < 0 || e.count > Max_Tokens || line.stage > Stage_Parsed) return false;
    for (int i = 0; i <= e.count + 1; ++i) {
        const Token& t = e.tokens[i];
        if (t.symbol >= Symbol_Count) return false;
        if (line.stage < Stage_Parsed) continue;
        if (t.parent > e.count + 1) return false;
        for (std::uint8_t c : t.child)
            if (c > e.count + 1) return false;
    }
    return true;
}

void Repair(Expression_Line& line) {
    if (Compiled_Form_Sound(line)) return;
    Short_Text<127> text = line.display;
    text.append(line.input.view());
    const std::uint16_t caret = line.caret;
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
    r.u16();
    random_state = static_cast<std::int32_t>(r.u32());
    degrees = r.u8();
    last_stored = r.u8();
    r.set(defined);
    r.set(reserved);
    for (Real& v : values) v = r.real();
    for (Expression_Line& line : lines) {
        Get(r, line.expression);
        line.caret = r.u16();
        line.target = r.u8();
        line.stage = r.u8();
        r.text(line.display);
        r.text(line.input);
        Repair(line);
    }
    for (int i = 0; i < User_Function_Count; ++i) {
        User_Function& f = user_functions[i];
        r.text(f.name);
        r.u8();  // the slot's code is fixed by its place
        f.symbol = static_cast<Symbol_Code>(Sym_First_User_Function + i);
        f.parameters = r.u8();
        Get(r, f.expression);  // the names stay with this store: the symbol table's slots are not written
    }
    r.u32();
    Point_At_Current_Line();
    Set_Random_State(random_state);
}

}  // namespace tallix
