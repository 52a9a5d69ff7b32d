// A small XML scanner for readers of XML files that want their elements'
// tags and nothing more: start, end and empty-element tags with their
// attributes (entity and character references decoded, white space
// normalised as XML does), each with its line for messages; comments, CDATA
// sections, processing instructions and the DOCTYPE are stepped over, and
// text between tags is left alone. Malformed markup is refused with a
// reason and its line. Also the UTF-8 helpers that values want.
//
// It checks what a reader of tags meets, not all of XML's well-formedness:
// nesting is the caller's to follow. Only the C++ standard library is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xml {

// --- text ----------------------------------------------------------------------------

// Appends `code` (at most 10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t code);
// The code points of UTF-8 `text`; 0 when it is not valid UTF-8 (overlong
// forms, surrogates and codes above 10FFFF included), with `bad_offset`
// (when given) where the first bad character begins.
int DecodeUtf8(const std::string& text, std::vector<uint32_t>& codes, size_t* bad_offset = nullptr);
// Whether `code` may stand in an XML document (XML 1.0's Char).
bool IsChar(uint32_t code);
// XML's white space: space, tab, line feed and carriage return.
bool IsSpace(char ch);
// The bytes that may begin and continue a name; every byte of a multi-byte
// UTF-8 character is taken as a name character.
bool IsNameStart(char ch);
bool IsNameChar(char ch);

// --- tags ----------------------------------------------------------------------------

struct Attribute {
  std::string name;
  std::string value;  // entities decoded, white space normalised as XML does
};

enum TagKind { kStartTag, kEndTag, kEmptyTag };

struct Tag {
  TagKind kind = kStartTag;
  std::string name;
  std::vector<Attribute> attributes;  // in the order written, each name once
  int line = 0;                       // of its '<', from 1
};

// Where the scanner stands: `at` in `text`, on line `line`. The text must
// outlive the cursor.
struct Cursor {
  const std::string& text;
  size_t at = 0;
  int line = 1;
};

// The next start, end or empty-element tag after the cursor, which moves
// past it. 1 with it in `tag`; 0 at the end of the text (`reason` empty) or
// on malformed markup (`reason` set, `line` its line).
int NextTag(Cursor& cursor, Tag& tag, std::string& reason, int& line);

// The value of the attribute `name` of `tag`; nullptr when it has none.
const std::string* ValueOf(const Tag& tag, const char* name);
// The same, to take the value from the tag (a long one need not be copied).
std::string* ValueOf(Tag& tag, const char* name);

}  // namespace xml
