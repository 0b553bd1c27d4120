// Constant expressions, as identifiers from C headers are often written:
// (IDS_BASE + 3), 0x100 | 2, ~0L.
#include "rc.h"

namespace kjrc {

namespace {

// Evaluates a C-style constant expression directly from the token list by recursive descent,
// without building a tree. Binary handles six precedence levels, Unary the prefix operators, and
// Primary numbers and parentheses, which re-enter Binary at level 0. They share the caller's
// position by reference, so after Evaluate it stands on the first token that cannot continue the
// expression, and the caller decides whether that token is acceptable. Values are signed 64-bit
// and carry a long flag from their operands.
class Evaluator {
public:
    Evaluator(const std::vector<Token>& tokens, size_t& pos) : t_(tokens), pos_(pos) {}

    // Level 0 binds loosest. Both operands are read one level tighter, and the loop folds each
    // result into left, which makes operators left-associative: 10 - 3 - 2 becomes 7 - 2 = 5.
    Value Binary(int level) {
        static const std::vector<std::vector<std::string>> kLevels = {
            {"|"}, {"^"}, {"&"}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"}};
        if (level == static_cast<int>(kLevels.size())) return Unary();
        Value left = Binary(level + 1);
        for (;;) {
            const Token* op = PeekPunct();
            bool match = false;
            for (const std::string& o : kLevels[static_cast<size_t>(level)])
                if (op && op->text == o) match = true;
            if (!match) return left;
            Location where = op->where;
            std::string o = op->text;
            ++pos_;
            Value right = Binary(level + 1);
            left = Apply(o, left, right, where);
        }
    }

private:
    const Token* PeekPunct() const {
        if (pos_ < t_.size() && t_[pos_].kind == Tok::Punct) return &t_[pos_];
        return nullptr;
    }

    Location Where() const {
        if (pos_ < t_.size()) return t_[pos_].where;
        return t_.empty() ? Location{} : t_.back().where;
    }

    Value Unary() {
        // Nested parentheses come back through here as well as chained signs, so this one count
        // bounds the whole recursion. Leave lowers it again on return and on a throw from deeper
        // down.
        if (++depth_ > kMaxDepth) Fail(Where(), "expression nested too deeply");
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        const Token* op = PeekPunct();
        if (op && (op->text == "-" || op->text == "~" || op->text == "!" || op->text == "+")) {
            std::string o = op->text;
            ++pos_;
            Value v = Unary();
            if (o == "-") v.value = -v.value;
            if (o == "~") v.value = ~v.value;
            if (o == "!") v.value = !v.value;
            return v;
        }
        return Primary();
    }

    Value Primary() {
        if (pos_ >= t_.size()) Fail(Where(), "expected a number");
        const Token& t = t_[pos_];
        if (t.kind == Tok::Number) {
            ++pos_;
            return {t.value, t.isLong};
        }
        if (t.kind == Tok::Punct && t.text == "(") {
            ++pos_;
            Value v = Binary(0);
            if (!PeekPunct() || PeekPunct()->text != ")") Fail(Where(), "missing )");
            ++pos_;
            return v;
        }
        if (t.kind == Tok::Ident) Fail(t.where, "unknown name " + t.text + " in an expression");
        Fail(t.where, "expected a number");
    }

    // The result is long when either operand is. Sums, products and left shifts go through
    // unsigned values, where overflow wraps instead of being undefined.
    static Value Apply(const std::string& o, Value a, Value b, const Location& where) {
        Value r{0, a.isLong || b.isLong};
        uint64_t ua = static_cast<uint64_t>(a.value), ub = static_cast<uint64_t>(b.value);
        if ((o == "/" || o == "%") && b.value == 0) Fail(where, "division by zero");
        // Shifting a 64-bit value by a negative count or by 64 or more is undefined in C++.
        if ((o == "<<" || o == ">>") && (b.value < 0 || b.value > 63))
            Fail(where, "shift out of range");
        if (o == "|") r.value = a.value | b.value;
        if (o == "^") r.value = a.value ^ b.value;
        if (o == "&") r.value = a.value & b.value;
        if (o == "<<") r.value = static_cast<int64_t>(ua << b.value);
        if (o == ">>") r.value = a.value >> b.value;
        if (o == "+") r.value = static_cast<int64_t>(ua + ub);
        if (o == "-") r.value = static_cast<int64_t>(ua - ub);
        if (o == "*") r.value = static_cast<int64_t>(ua * ub);
        // INT64_MIN / -1 has no 64-bit result and would be undefined; it yields INT64_MIN here,
        // and the matching remainder yields 0.
        if (o == "/")
            r.value = (a.value == INT64_MIN && b.value == -1) ? a.value : a.value / b.value;
        if (o == "%") r.value = (a.value == INT64_MIN && b.value == -1) ? 0 : a.value % b.value;
        return r;
    }

    static constexpr int kMaxDepth = 256;
    const std::vector<Token>& t_;
    size_t& pos_;
    int depth_ = 0;
};

} // namespace

Value Evaluate(const std::vector<Token>& tokens, size_t& pos) {
    Evaluator e(tokens, pos);
    return e.Binary(0);
}

// Tests one token without moving. Macros are already expanded by the preprocessor, so an
// identifier does not count as the start of a number.
bool StartsExpression(const Token& t) {
    if (t.kind == Tok::Number) return true;
    return t.kind == Tok::Punct &&
           (t.text == "(" || t.text == "-" || t.text == "~" || t.text == "!" || t.text == "+");
}

} // namespace kjrc
