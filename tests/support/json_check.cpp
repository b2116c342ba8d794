/*
 * Checks JSON text by recursive descent, with one cursor that only moves forward. ParseJsonObject
 * builds a Parser, whose TopObject takes blanks, one object and blanks again, then requires the
 * end of the text. Value picks the rule for a nested value by its first character and hands the
 * depth on; strings are decoded, while numbers and literals are merely stepped over. A failing
 * rule records its reason and its callers pass the failure straight up.
 */
#include "json_check.h"

#include <cstdint>
#include <set>

namespace velkaro::testsupport {

namespace {

// Deep enough for any output of ours; bounds the recursion on hostile input.
constexpr int MaxDepth = 64;

// The range of c picks one to four bytes: the lead byte takes the high bits, each later byte six
// more. U+00E9 takes the second branch: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29,
// giving 0xA9. The caller must not pass a surrogate or a value above U+10FFFF, as neither is
// checked here.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<JsonObjectMembers> TopObject() {
        SkipBlanks();
        if (Peek() != '{') return Fail("the text does not start with an object");
        JsonObjectMembers members;
        // Only this call passes members, so nested objects are checked but not collected.
        if (!Object(0, &members)) return std::nullopt;
        SkipBlanks();
        if (at_ != text_.size()) return Fail("text follows the object");
        return members;
    }

    const std::string& Error() const { return error_; }

private:
    // Returns std::nullopt itself, which converts to whichever optional the failing rule returns.
    // The position is that of the cursor, which may already be past the culprit: Hex4 steps over a
    // bad digit before it refuses it.
    std::nullopt_t Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(at_);
        return std::nullopt;
    }
    bool FailBool(const std::string& why) {
        Fail(why);
        return false;
    }

    // Gives NUL at the end, which matches no character of the grammar, so callers can compare
    // without a bounds check. A NUL byte within the text looks the same, hence the separate AtEnd.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool AtEnd() const { return at_ >= text_.size(); }

    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++at_;
    }

    bool Literal(std::string_view word) {
        // substr clips at the end of the text, so a cut-off "tru" compares unequal. What follows
        // the word is left to the caller: in "truex" the x fails for want of a comma or bracket.
        if (text_.substr(at_, word.size()) != word) return FailBool("unknown literal");
        at_ += word.size();
        return true;
    }

    bool Value(int depth) {
        // The top object has depth 0 and each level adds one, so a value arriving here with 64
        // passes and one with 65 is refused before it recurses further.
        if (depth > MaxDepth) return FailBool("nested too deeply");
        SkipBlanks();
        switch (Peek()) {
        case '{':
            return Object(depth, nullptr);
        case '[':
            return Array(depth);
        case '"': {
            // Reached for array elements only, since Object takes its string members itself. The
            // text is decoded for the sake of the checks, then dropped.
            std::string ignored;
            return String(ignored);
        }
        case 't':
            return Literal("true");
        case 'f':
            return Literal("false");
        case 'n':
            return Literal("null");
        default:
            // The end of the text lands here too, and Number refuses it as "not a value".
            return Number();
        }
    }

    bool Object(int depth, JsonObjectMembers* members) {
        ++at_; // '{'
        std::set<std::string> keys;
        SkipBlanks();
        if (Peek() == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipBlanks();
            // Also refuses a trailing comma: in {"a":1,} the '}' stands where a key must.
            if (Peek() != '"') return FailBool("a key must be a string");
            std::string key;
            if (!String(key)) return false;
            if (!keys.insert(key).second) return FailBool("repeated key \"" + key + "\"");
            SkipBlanks();
            if (Peek() != ':') return FailBool("':' missing after a key");
            ++at_;
            SkipBlanks();
            // String members bypass Value, which would throw the decoded text away.
            const bool isString = Peek() == '"';
            std::string stringValue;
            if (isString ? !String(stringValue) : !Value(depth + 1)) return false;
            if (members) {
                members->Keys.push_back(key);
                if (isString) members->Strings[key] = stringValue;
            }
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == '}') {
                ++at_;
                return true;
            }
            return FailBool("',' or '}' expected in an object");
        }
    }

    bool Array(int depth) {
        ++at_; // '['
        SkipBlanks();
        if (Peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            // After a comma a value must follow, so [1,] fails here: Value finds ']' and Number
            // refuses it.
            if (!Value(depth + 1)) return false;
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == ']') {
                ++at_;
                return true;
            }
            return FailBool("',' or ']' expected in an array");
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::optional<std::uint32_t> Hex4() {
        // Checked once for all four digits, so the loop can index without looking at the end
        // again.
        if (at_ + 4 > text_.size()) return Fail("short \\u escape");
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(text_[at_++]);
            if (digit < 0) return Fail("bad hex digit in \\u escape");
            // The digits build up from the left: 00e9 gives 0, 0, 14 and then 14 * 16 + 9 = 233.
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return value;
    }

    // Appends the decoded text to out, which callers pass in empty. After a failure out may hold
    // the part decoded so far.
    bool String(std::string& out) {
        ++at_; // '"'
        const std::size_t start = at_;
        for (;;) {
            if (AtEnd()) return FailBool("unterminated string");
            // Unsigned, because with a signed char the bytes from 0x80 up would be negative and
            // fail the control character test.
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                break;
            }
            if (c < 0x20) return FailBool("raw control character in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++at_;
                continue;
            }
            ++at_;
            if (AtEnd()) return FailBool("unterminated escape");
            // The escaped character is consumed here, so an escaped quote does not reach the test
            // for the closing one.
            const char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto unit = Hex4();
                if (!unit) return false;
                std::uint32_t codePoint = *unit;
                // A low half that belongs to a pair is consumed below together with its high half,
                // so one met here stands alone.
                if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return FailBool("lone low surrogate escape");
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    if (text_.substr(at_, 2) != "\\u")
                        return FailBool("high surrogate escape without its pair");
                    at_ += 2;
                    const auto low = Hex4();
                    if (!low) return false;
                    if (*low < 0xDC00 || *low > 0xDFFF)
                        return FailBool("high surrogate escape without its pair");
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
                }
                AppendUtf8(out, codePoint);
                break;
            }
            default:
                return FailBool("unknown escape");
            }
        }
        // Checks the bytes as written, not the decoded text. The cursor is past the closing quote,
        // so 1 comes off the length; for "" that leaves 0.
        if (!IsWellFormedUtf8(text_.substr(start, at_ - 1 - start))) return FailBool("string is not UTF-8");
        return true;
    }

    bool Digits() {
        const std::size_t start = at_;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
            ++at_;
        return at_ > start;
    }

    bool Number() {
        if (Peek() == '-') ++at_;
        // A leading zero stands alone: in 01 the cursor stops at the 1, which the enclosing object
        // or array then refuses.
        if (Peek() == '0') {
            ++at_;
        } else if (!Digits()) {
            return FailBool("not a value");
        }
        if (Peek() == '.') {
            ++at_;
            if (!Digits()) return FailBool("digits missing after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') ++at_;
            if (!Digits()) return FailBool("digits missing in an exponent");
        }
        return true;
    }

    // A view only: the caller's text must outlive the Parser.
    std::string_view text_;
    // The next unread byte, at most text_.size().
    std::size_t at_ = 0;
    std::string error_;
};

} // namespace

// Walks the bytes a sequence at a time: the lead byte fixes the length and the range of the second
// byte. Empty input is well formed.
bool IsWellFormedUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        // False past the end as well, so a sequence cut short fails without a read beyond the
        // view.
        auto next = [&](std::size_t k, unsigned char low, unsigned char high) {
            if (i + k >= bytes.size()) return false;
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            return b >= low && b <= high;
        };
        // The table of well-formed byte sequences of the Unicode standard (section 3.9).
        std::size_t length = 0;
        // The narrowed second bytes do the finer work: after E0 and F0 they shut out overlong
        // forms, after ED the surrogates, after F4 anything above U+10FFFF. Lead bytes 80 to C1
        // and F5 to FF match no branch and leave the length 0.
        if (b0 <= 0x7F)
            length = 1;
        else if (b0 >= 0xC2 && b0 <= 0xDF)
            length = next(1, 0x80, 0xBF) ? 2 : 0;
        else if (b0 == 0xE0)
            length = next(1, 0xA0, 0xBF) && next(2, 0x80, 0xBF) ? 3 : 0;
        else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF)
            length = next(1, 0x80, 0xBF) && next(2, 0x80, 0xBF) ? 3 : 0;
        else if (b0 == 0xED)
            length = next(1, 0x80, 0x9F) && next(2, 0x80, 0xBF) ? 3 : 0;
        else if (b0 == 0xF0)
            length = next(1, 0x90, 0xBF) && next(2, 0x80, 0xBF) && next(3, 0x80, 0xBF) ? 4 : 0;
        else if (b0 >= 0xF1 && b0 <= 0xF3)
            length = next(1, 0x80, 0xBF) && next(2, 0x80, 0xBF) && next(3, 0x80, 0xBF) ? 4 : 0;
        else if (b0 == 0xF4)
            length = next(1, 0x80, 0x8F) && next(2, 0x80, 0xBF) && next(3, 0x80, 0xBF) ? 4 : 0;
        // Without this a length of 0 would keep i in place and the loop would not end.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::optional<JsonObjectMembers> ParseJsonObject(std::string_view text, std::string* error) {
    Parser parser(text);
    auto members = parser.TopObject();
    // Written on failure only; after a success the caller's string keeps what it held.
    if (!members && error) *error = parser.Error();
    return members;
}

} // namespace velkaro::testsupport
