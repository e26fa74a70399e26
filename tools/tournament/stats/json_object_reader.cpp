/*
 * Parses one JSON object and keeps each top-level member's key, kind and text. A member's value is
 * held as its raw token for numbers and words, decoded for strings, and only checked for arrays
 * and objects. ObjectParser walks the text with one byte cursor. Each step either advances it or
 * records an error at the cursor through fail and returns false, which every caller passes up.
 * JsonLimits bounds the text length, key count, string length and nesting depth.
 */
#include "tools/tournament/stats/json_object_reader.h"

#include <cstdint>
#include <set>

#include "base/outside_text.h"
#include "base/utf8_sequence.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Encodes one code point as 1 to 4 UTF-8 bytes; U+00E9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Used once per text; limits_ is a reference, so the limits must outlive the parser.
class ObjectParser {
 public:
  ObjectParser(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

  JsonObjectReading read() {
    JsonObjectReading reading;
    // The length check comes first, so an oversized text is refused before any parsing.
    if (text_.size() > limits_.textBytes) {
      reading.error = "longer than " + std::to_string(limits_.textBytes) + " bytes";
      return reading;
    }
    // A successful object followed by anything but white space fails through atEnd.
    if (!readObject(reading.members) || !atEnd()) reading.error = error_;
    return reading;
  }

 private:
  // Positions in messages count bytes from 1.
  bool fail(std::string_view why) {
    error_ = std::string(why) + " at byte " + std::to_string(at_ + 1);
    return false;
  }

  // Returns '\0' past the end, so callers test more() as well to tell the end from a real NUL
  // byte.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool more() const { return at_ < text_.size(); }

  void skipSpace() {
    while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n')) ++at_;
  }

  // Skips white space first; on failure the cursor stays at the unexpected byte.
  bool expect(char c, std::string_view what) {
    skipSpace();
    if (peek() != c || !more()) return fail(std::string("expected ") + std::string(what));
    ++at_;
    return true;
  }

  bool atEnd() {
    skipSpace();
    return !more() || fail("text after the object");
  }

  // Reads the top-level object: rejects duplicate keys and more than limits_.members members.
  // Values inside get depth 2, as the object itself is level 1.
  bool readObject(std::vector<JsonMember>& members) {
    skipSpace();
    if (peek() != '{' || !more()) return fail("not a JSON object");
    ++at_;
    std::set<std::string> keys;
    skipSpace();
    if (peek() == '}') {
      ++at_;
      return true;
    }
    while (true) {
      skipSpace();
      JsonMember member;
      if (peek() != '"') return fail("expected a key");
      if (!readString(member.key) || !expect(':', "':'")) return false;
      if (!readValue(member.kind, member.text, 2)) return false;
      // Checked after the value is read, so a bad value is reported before a duplicate key.
      if (!keys.insert(member.key).second) {
        return fail("key \"" + escapedForLog(member.key) + "\" given twice");
      }
      // Checked before pushing, so exactly limits_.members members are allowed.
      if (members.size() == limits_.members) {
        return fail("more than " + std::to_string(limits_.members) + " keys");
      }
      members.push_back(std::move(member));
      skipSpace();
      if (peek() == '}' && more()) {
        ++at_;
        return true;
      }
      if (!expect(',', "',' or '}'")) return false;
    }
  }

  // A value inside the object: `depth` is the depth an array or object
  // here would have.
  bool readValue(JsonKind& kind, std::string& text, int depth) {
    skipSpace();
    const char c = peek();
    if (!more()) return fail("expected a value");
    if (c == '"') {
      kind = JsonKind::string;
      return readString(text);
    }
    if (c == '-' || isDigit(c)) {
      kind = JsonKind::number;
      return readNumber(text);
    }
    if (c == '[' || c == '{') {
      kind = c == '[' ? JsonKind::array : JsonKind::object;
      return skipContainer(depth);
    }
    // Words match by prefix: "nullx" takes "null" and leaves "x" for the next expect to refuse.
    for (const auto& [word, wordKind] : {std::pair{std::string_view("true"), JsonKind::boolean},
                                         std::pair{std::string_view("false"), JsonKind::boolean},
                                         std::pair{std::string_view("null"), JsonKind::null}}) {
      if (text_.substr(at_, word.size()) == word) {
        at_ += word.size();
        kind = wordKind;
        text = word;
        return true;
      }
    }
    return fail("expected a value");
  }

  // Validates an array or object and discards its content; nested keys and values reuse one
  // scratch string.
  bool skipContainer(int depth) {
    if (depth > limits_.depth) {
      return fail("nested deeper than " + std::to_string(limits_.depth) + " levels");
    }
    // Called with the cursor on '[' or '{', so the closing byte follows from it.
    const char close = peek() == '[' ? ']' : '}';
    ++at_;
    skipSpace();
    if (peek() == close && more()) {
      ++at_;
      return true;
    }
    JsonKind kind;
    std::string text;
    while (true) {
      skipSpace();
      if (close == '}') {
        if (peek() != '"') return fail("expected a key");
        if (!readString(text) || !expect(':', "':'")) return false;
      }
      if (!readValue(kind, text, depth + 1)) return false;
      skipSpace();
      if (peek() == close && more()) {
        ++at_;
        return true;
      }
      if (!expect(',', close == ']' ? "',' or ']'" : "',' or '}'")) return false;
    }
  }

  // Advances past each digit, so on failure the cursor points at the bad byte.
  bool readHex4(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = peek();
      int digit = 0;
      if (isDigit(c)) {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return fail("expected four hex digits after \\u");
      }
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // Called with the cursor just past the backslash; kFrom and kTo map position for position.
  bool readEscape(std::string& out) {
    const char c = peek();
    ++at_;
    static constexpr std::string_view kFrom = "\"\\/bfnrt";
    static constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
    if (const std::size_t which = kFrom.find(c); which != std::string_view::npos) {
      out += kTo[which];
      return true;
    }
    if (c != 'u') {
      // Steps back so the error points at the unknown escape letter.
      --at_;
      return fail("unknown escape");
    }
    std::uint32_t codePoint = 0;
    if (!readHex4(codePoint)) return false;
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return fail("lone low surrogate");
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return fail("lone high surrogate");
      at_ += 2;
      if (!readHex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail("lone high surrogate");
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, codePoint);
    return true;
  }

  // Called with the cursor on the opening quote; out holds the decoded text.
  bool readString(std::string& out) {
    out.clear();
    ++at_;
    while (true) {
      if (!more()) return fail("unterminated string");
      const char c = peek();
      if (c == '"') {
        ++at_;
        return true;
      }
      // Raw bytes below 0x20 must be escaped in JSON strings.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control byte in a string");
      if (c == '\\') {
        ++at_;
        if (!readEscape(out)) return false;
      } else if (const std::size_t length = utf8SequenceLength(text_.substr(at_)); length > 0) {
        out += text_.substr(at_, length);
        at_ += length;
      } else {
        return fail("invalid UTF-8 in a string");
      }
      // The limit is on decoded bytes and checked after each character, so a string stops at the
      // first character past it.
      if (out.size() > limits_.stringBytes) {
        return fail("string longer than " + std::to_string(limits_.stringBytes) + " bytes");
      }
    }
  }

  bool readDigits() {
    if (!isDigit(peek())) return fail("malformed number");
    while (isDigit(peek())) ++at_;
    return true;
  }

  // Follows JSON number grammar: a lone leading 0, so "01" reads "0" and leaves "1" to fail later.
  // The token is kept as text for the member readers to convert.
  bool readNumber(std::string& token) {
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (!readDigits()) {
      return false;
    }
    if (peek() == '.') {
      ++at_;
      if (!readDigits()) return false;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!readDigits()) return false;
    }
    token = text_.substr(start, at_ - start);
    return true;
  }

  std::string_view text_;
  const JsonLimits& limits_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

JsonObjectReading readJsonObject(std::string_view text, const JsonLimits& limits) {
  return ObjectParser(text, limits).read();
}
