// The XML scanner: tags one at a time from the cursor, the markup between
// them stepped over, every fault with its line.
#include "exchange/xml_scanner.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xml {

// Writes one code point as one to four bytes, the lead byte carrying the length and each later
// byte six bits. For 0xE9 the second branch gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. The
// range is not checked here; DecodeAttribute passes only codes that IsChar has accepted.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Each sequence is decoded in full before `at` moves on, so on a fault `bad_offset` is the lead
// byte of the bad sequence, and `codes` still holds what came before it. `bad_offset` may be null.
// Empty text gives 1 with no codes.
int DecodeUtf8(const std::string& text, std::vector<uint32_t>& codes, size_t* bad_offset) {
  codes.clear();
  size_t at = 0;
  auto bad = [&]() {
    if (bad_offset) *bad_offset = at;
    return 0;
  };
  while (at < text.size()) {
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    auto lead = static_cast<unsigned char>(text[at]);
    int extra = 0;
    uint32_t code = 0;
    // The smallest code that needs this many bytes. Anything below it is an overlong form: C0 80
    // decodes to 0, which is less than 0x80, and is refused.
    uint32_t least = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return bad();
    }
    // The sequence takes 1 + extra bytes, so the reads below need more than `extra` bytes left. A
    // lead of E2 with only two bytes remaining (2 <= 2) stops here.
    if (text.size() - at <= static_cast<size_t>(extra)) return bad();
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[at + k]);
      if ((next & 0xC0) != 0x80) return bad();
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return bad();
    codes.push_back(code);
    at += 1 + extra;
  }
  return 1;
}

// The characters XML 1.0 allows. Zero, most control codes, the surrogates, 0xFFFE and 0xFFFF are
// left out, so a numeric reference cannot bring them into a value either.
bool IsChar(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Exactly XML's four white space characters, whatever the locale; the form feed and vertical tab
// that std::isspace takes are not among them.
bool IsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

// Names are tested byte by byte without decoding: every byte from 0x80 up passes, so a name
// outside ASCII is never split within a UTF-8 sequence.
bool IsNameStart(char ch) {
  auto byte = static_cast<unsigned char>(ch);
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == ':' ||
         byte >= 0x80;
}

bool IsNameChar(char ch) {
  return IsNameStart(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

namespace {

// A name as a fault's text shows it: at most 40 characters, "..." after
// them when there were more.
std::string Shown(const std::string& name) {
  constexpr size_t kShown = 40;
  return name.size() <= kShown ? name : name.substr(0, kShown) + "...";
}

// The line of `pos`, at or after the cursor (at most INT_MAX).
int LineAfter(const Cursor& cursor, size_t pos) {
  // Keeps the counted range valid: a `pos` before the cursor counts no lines, and npos counts to
  // the end of the text.
  pos = std::clamp(pos, cursor.at, cursor.text.size());
  auto lines = static_cast<size_t>(
      std::count(cursor.text.begin() + cursor.at, cursor.text.begin() + pos, '\n'));
  // Adding at most this much keeps the sum from overflowing an int.
  size_t room = static_cast<size_t>(INT_MAX - cursor.line);
  return cursor.line + static_cast<int>(std::min(lines, room));
}

// Lines are counted only from the old position, so each stretch of text is counted once as the
// cursor advances. The line must be set before `at`, because LineAfter starts from `cursor.at`.
void MoveTo(Cursor& cursor, size_t pos) {
  cursor.line = LineAfter(cursor, pos);
  cursor.at = std::min(pos, cursor.text.size());
}

struct NamedEntity {
  const char* name;
  char value;
};
// The five entities XML predefines. Declarations in a DOCTYPE are stepped over unread, so an
// entity declared there is reported as unknown.
constexpr NamedEntity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// An attribute value as written (between its quotes) made its value:
// entity and character references replaced, and literal line ends and tabs
// made spaces as XML normalises them (references to them stay).
// No reference is shorter than what it stands for, so the value takes the
// room of the text once.
int DecodeAttribute(std::string_view raw, std::string& value, std::string& reason) {
  value.clear();
  value.reserve(raw.size());
  for (size_t at = 0; at < raw.size(); ++at) {
    char ch = raw[at];
    if (ch == '\r') {
      value += ' ';
      // A carriage return with its line feed is one line end and makes one space: "a\r\nb" becomes
      // "a b".
      if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
      continue;
    }
    if (ch == '\n' || ch == '\t') {
      value += ' ';
      continue;
    }
    if (ch != '&') {
      value += ch;
      continue;
    }
    // The longest reference is "&#x10FFFF;": look no further for its ';'.
    size_t end = at + 1;
    while (end < raw.size() && end - at <= 12 && raw[end] != ';') ++end;
    if (end >= raw.size() || raw[end] != ';') {
      reason = "'&' begins no entity reference (write &amp;)";
      return 0;
    }
    std::string entity(raw.substr(at + 1, end - at - 1));
    // Leaves `at` on the ';', which the loop's own increment then passes.
    at = end;
    if (!entity.empty() && entity[0] == '#') {
      bool hex = entity.size() > 1 && entity[1] == 'x';
      // Where the digits begin, after "#" or "#x". "&#x41;" runs 4, then 4 * 16 + 1 = 65, the
      // letter A; "&#;" and "&#x;" have no digits and fail.
      size_t first = hex ? 2 : 1;
      uint32_t code = 0;
      bool good = entity.size() > first;
      for (size_t k = first; good && k < entity.size(); ++k) {
        char digit = entity[k];
        uint32_t d = 0;
        if (digit >= '0' && digit <= '9') {
          d = digit - '0';
        } else if (hex && digit >= 'a' && digit <= 'f') {
          d = digit - 'a' + 10;
        } else if (hex && digit >= 'A' && digit <= 'F') {
          d = digit - 'A' + 10;
        } else {
          good = false;
          break;
        }
        code = code * (hex ? 16 : 10) + d;
        // Stopping at the first excess also prevents wrap-around: the code before each step is at
        // most 0x10FFFF, and sixteen times that plus a digit fits in 32 bits.
        if (code > 0x10FFFF) good = false;
      }
      if (!good || !IsChar(code)) {
        reason = std::string("&") + entity + "; is no character";
        return 0;
      }
      AppendUtf8(value, code);
      continue;
    }
    bool known = false;
    for (const NamedEntity& named : kEntities) {
      if (entity == named.name) {
        value += named.value;
        known = true;
      }
    }
    if (!known) {
      reason = std::string("unknown entity &") + entity + ";";
      return 0;
    }
  }
  return 1;
}

// The end of the markup declaration that begins at `at` ("<!DOCTYPE ...>"):
// the '>' outside quotes and outside its internal subset in brackets, with
// the comments there stepped over. npos when there is none.
size_t EndOfDeclaration(const std::string& text, size_t at) {
  // Depth of open brackets. In <!DOCTYPE s [<!ENTITY a "x>">]> the first '>' is jumped over with
  // its quotes, the second is met at depth 1, and only the last, after ']' has brought the depth
  // back to 0, ends the declaration.
  int depth = 0;
  for (size_t k = at + 2; k < text.size(); ++k) {
    char ch = text[k];
    if (ch == '"' || ch == '\'') {
      k = text.find(ch, k + 1);
      if (k == std::string::npos) return k;
    } else if (text.compare(k, 4, "<!--") == 0) {
      k = text.find("-->", k + 4);
      if (k == std::string::npos) return k;
      // Moves to the '>' of "-->", so that the loop goes on after it and does not take it for the
      // end of the declaration.
      k += 2;
    } else if (ch == '[') {
      ++depth;
    } else if (ch == ']') {
      if (depth > 0) --depth;
    } else if (ch == '>' && depth == 0) {
      return k;
    }
  }
  return std::string::npos;
}

}  // namespace

// Steps over character data and other markup to the next tag and reads it whole. 1 means `tag` is
// filled and the cursor is just after its '>'. 0 with an empty `reason` means the text has ended,
// and further calls say the same; 0 with a `reason` is a fault on `line`, with the cursor left at
// the '<' of the faulty markup. Callers must therefore look at `reason` to tell the end from a
// fault.
int NextTag(Cursor& cursor, Tag& tag, std::string& reason, int& line) {
  const std::string& text = cursor.text;
  reason.clear();
  while (true) {
    size_t open = text.find('<', cursor.at);
    if (open == std::string::npos) {
      MoveTo(cursor, text.size());
      return 0;
    }
    MoveTo(cursor, open);
    line = cursor.line;
    struct Skipped {
      const char* begin;
      const char* end;
      const char* what;
    };
    static const Skipped kSkipped[] = {{"<!--", "-->", "comment"},
                                       {"<![CDATA[", "]]>", "CDATA section"},
                                       {"<?", "?>", "processing instruction"}};
    bool skipped = false;
    for (const Skipped& kind : kSkipped) {
      if (text.compare(open, std::strlen(kind.begin), kind.begin) != 0) continue;
      // The search starts after the opening mark, so the dashes of "<!-->" do not also serve as
      // its close.
      size_t close = text.find(kind.end, open + std::strlen(kind.begin));
      if (close == std::string::npos) {
        reason = std::string("unterminated ") + kind.what;
        return 0;
      }
      MoveTo(cursor, close + std::strlen(kind.end));
      skipped = true;
      break;
    }
    if (skipped) continue;
    // Must come after the table above, since comments and CDATA sections begin with "<!" too and
    // end by other rules.
    if (text.compare(open, 2, "<!") == 0) {
      size_t close = EndOfDeclaration(text, open);
      if (close == std::string::npos) {
        reason = "unterminated <! declaration";
        return 0;
      }
      MoveTo(cursor, close + 1);
      continue;
    }
    break;
  }
  size_t at = cursor.at + 1;
  // Clears what an earlier call left, as the attributes below are appended.
  tag = Tag();
  tag.line = cursor.line;
  if (at < text.size() && text[at] == '/') {
    tag.kind = kEndTag;
    ++at;
  }
  size_t name_start = at;
  if (at < text.size() && IsNameStart(text[at])) {
    while (at < text.size() && IsNameChar(text[at])) ++at;
  }
  if (at == name_start) {
    reason = "'<' begins no tag (write &lt;)";
    return 0;
  }
  tag.name = text.substr(name_start, at - name_start);
  // The texts of faults are made only for a fault, each name in them cut
  // short: a tag of many attributes with a long name costs no more than its
  // length.
  auto unterminated = [&]() {
    return std::string("unterminated tag <") + (tag.kind == kEndTag ? "/" : "") + Shown(tag.name) +
           ">";
  };
  // The line of a fault is counted only when there is one.
  auto fail = [&](size_t pos, const std::string& text_of_fault) {
    line = LineAfter(cursor, pos);
    reason = text_of_fault;
    return 0;
  };
  // An unterminated tag is reported where it begins, since the scan for its end may have run to
  // the end of the text.
  const size_t tag_start = cursor.at;
  while (true) {
    // Remembered to tell whether any white space was passed: in a="1"b="2" the second name starts
    // right at `space`, and is refused below.
    size_t space = at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) return fail(tag_start, unterminated());
    if (text[at] == '>') break;
    if (tag.kind != kEndTag && text[at] == '/') {
      if (at + 1 >= text.size()) return fail(tag_start, unterminated());
      if (text[at + 1] != '>') return fail(at, "'/' inside tag <" + Shown(tag.name) + ">");
      tag.kind = kEmptyTag;
      // Now on the '>', as on the other way out of the loop, so that the final MoveTo can add 1
      // for both.
      ++at;
      break;
    }
    if (tag.kind == kEndTag) {
      return fail(at, "end tag </" + Shown(tag.name) + "> with more than its name");
    }
    if (!IsNameStart(text[at])) {
      return fail(at,
                  std::string("unexpected '") + text[at] + "' in tag <" + Shown(tag.name) + ">");
    }
    if (at == space) {
      return fail(at, "attributes of <" + Shown(tag.name) + "> without space between them");
    }
    Attribute attribute;
    const size_t attribute_start = at;
    while (at < text.size() && IsNameChar(text[at])) ++at;
    attribute.name = text.substr(attribute_start, at - attribute_start);
    auto what = [&]() {
      return "attribute " + Shown(attribute.name) + " of <" + Shown(tag.name) + ">";
    };
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) return fail(tag_start, unterminated());
    if (text[at] != '=') return fail(attribute_start, what() + " without '='");
    ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) return fail(tag_start, unterminated());
    char quote = text[at];
    if (quote != '"' && quote != '\'') return fail(attribute_start, what() + " without quotes");
    // Only the quote that opened the value closes it, so the other kind may stand inside.
    size_t close = text.find(quote, at + 1);
    if (close == std::string::npos) {
      return fail(attribute_start, "unterminated value of " + what());
    }
    // Tested on the raw text, before references are replaced, so that a '<' written as &lt; is
    // accepted.
    if (std::memchr(text.data() + at + 1, '<', close - at - 1)) {
      return fail(attribute_start, "'<' in " + what() + " (write &lt;)");
    }
    std::string why;
    if (!DecodeAttribute(std::string_view(text).substr(at + 1, close - at - 1), attribute.value,
                         why)) {
      return fail(attribute_start, what() + ": " + why);
    }
    tag.attributes.push_back(std::move(attribute));
    at = close + 1;
  }
  // Each attribute once: sorted names side by side.
  std::vector<const std::string*> names;
  // The pointers stay valid because no attribute is added from here on. Sorting them brings equal
  // names together without moving the attributes from their written order or comparing every pair.
  for (const Attribute& attribute : tag.attributes) names.push_back(&attribute.name);
  std::sort(names.begin(), names.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  for (size_t k = 1; k < names.size(); ++k) {
    if (*names[k] == *names[k - 1]) {
      return fail(tag_start,
                  "attribute " + Shown(*names[k]) + " twice in <" + Shown(tag.name) + ">");
    }
  }
  MoveTo(cursor, at + 1);
  return 1;
}

// Null means the attribute is absent; one written as "" gives a pointer to an empty string. The
// pointer refers into `tag`, so it does not outlive the tag or its next refill by NextTag.
const std::string* ValueOf(const Tag& tag, const char* name) {
  for (const Attribute& attribute : tag.attributes) {
    if (attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

std::string* ValueOf(Tag& tag, const char* name) {
  // The cast to const picks the overload above; without it this one would call itself without end.
  // Removing const from the result is allowed because the caller's tag is not const.
  return const_cast<std::string*>(ValueOf(static_cast<const Tag&>(tag), name));
}

}  // namespace xml
