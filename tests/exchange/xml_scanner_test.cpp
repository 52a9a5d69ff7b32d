// The XML scanner on its own: the tags of a text with their attribute
// values as XML decodes them, the lines of tags and faults (after markup
// that spans lines and is stepped over), and the UTF-8 helpers at the
// edges of each length.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "exchange/xml_scanner.h"
#include "tests/support/case_names.h"

namespace {

// Every tag of `text` until the end or a fault, with its attributes:
// "<a x=[1]>@1 <b/>@2 </a>@3 end", or "... 4: reason" at a fault.
std::string Transcript(const std::string& text) {
  xml::Cursor cursor{text};
  std::string out;
  while (true) {
    xml::Tag tag;
    std::string reason;
    int line = 0;
    if (!out.empty()) out += ' ';
    if (!xml::NextTag(cursor, tag, reason, line)) {
      return out + (reason.empty() ? "end" : std::to_string(line) + ": " + reason);
    }
    out += (tag.kind == xml::kEndTag ? "</" : "<") + tag.name;
    for (const xml::Attribute& attribute : tag.attributes) {
      out += " " + attribute.name + "=[" + attribute.value + "]";
    }
    out += (tag.kind == xml::kEmptyTag ? "/>" : ">") + std::string("@") + std::to_string(tag.line);
  }
}

struct TagCase {
  const char* name;
  const char* text;
  const char* transcript;
};

std::ostream& operator<<(std::ostream& out, const TagCase& c) {
  return out << c.name;
}

class XmlScannerTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(XmlScannerTags, AreReadWithTheirValuesAndLines) {
  EXPECT_EQ(Transcript(GetParam().text), GetParam().transcript);
}

const TagCase kTagCases[] = {
    // Attribute values.
    {"empty value", "<g v=\"\"/>", "<g v=[]/>@1 end"},
    {"spaces around the equals", "<g v = \"1\"\nw2='2'/>", "<g v=[1] w2=[2]/>@1 end"},
    {"named entities", "<g v=\"a&amp;b&lt;&gt;&quot;&apos;\"/>", "<g v=[a&b<>\"']/>@1 end"},
    {"the other quotes inside", "<g v='say \"so\"' w=\"it's\"/>",
     "<g v=[say \"so\"] w=[it's]/>@1 end"},
    {"character references", "<g v=\"&#65;&#x42;&#x6a;&#x6A;\"/>", "<g v=[ABjj]/>@1 end"},
    {"references beyond ASCII", "<g v=\"&#233;&#x20AC;&#x1D11E;&#xFFFD;&#x10FFFF;\"/>",
     "<g v=[\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\xEF\xBF\xBD\xF4\x8F\xBF\xBF]/>@1 end"},
    // Literal line ends and tabs are spaces, a CR LF one; references to
    // them are kept.
    {"white space normalised", "<g v=\"a\tb\nc\r\nd\re\"/>", "<g v=[a b c d e]/>@1 end"},
    {"white space by reference", "<g v=\"&#10;&#9;&#13;\"/>", "<g v=[\n\t\r]/>@1 end"},
    // Tags and their lines.
    {"kinds", "<a x='1'><b/></a>", "<a x=[1]>@1 <b/>@1 </a>@1 end"},
    {"no tags", "text only\n", "end"},
    {"text between", "<a>\none\n<b\n/>two</a>", "<a>@1 <b/>@3 </a>@4 end"},
    {"after a comment", "<!-- a\nb\n<c/> -->\n<d/>", "<d/>@4 end"},
    {"after a cdata section", "<a>\n<![CDATA[\n<b>\n]]><c/>", "<a>@1 <c/>@4 end"},
    {"after a processing instruction", "<?xml\nversion='1.0'?>\n<g/>", "<g/>@3 end"},
    {"after a doctype", "<!DOCTYPE s [\n<!ENTITY e \"a>b\n\">\n<!-- ] > -->\n]>\n<g/>",
     "<g/>@6 end"},
    {"attribute on a later line", "<g\n  a=\"1\"\n  b=\"&x;\"/>",
     "3: attribute b of <g>: unknown entity &x;"},
    {"bare ampersand", "\n<g v=\"a & b\"/>",
     "2: attribute v of <g>: '&' begins no entity reference (write &amp;)"},
    {"reference without semicolon", "<g v=\"&#65\"/>",
     "1: attribute v of <g>: '&' begins no entity reference (write &amp;)"},
    {"null character", "<g v=\"&#0;\"/>", "1: attribute v of <g>: &#0; is no character"},
    {"surrogate", "<g v=\"&#xD800;\"/>", "1: attribute v of <g>: &#xD800; is no character"},
    {"not a character", "<g v=\"&#xFFFE;\"/>", "1: attribute v of <g>: &#xFFFE; is no character"},
    {"above unicode", "<g v=\"&#x110000;\"/>", "1: attribute v of <g>: &#x110000; is no character"},
    {"upper-case x", "<g v=\"&#X41;\"/>", "1: attribute v of <g>: &#X41; is no character"},
    {"no digits", "<g v=\"&#x;\"/>", "1: attribute v of <g>: &#x; is no character"},
    {"unterminated tag", "<a>\n<g a=\"1\"\n\n", "<a>@1 2: unterminated tag <g>"},
    {"unterminated comment", "<a/>\n<!-- <b/>", "<a/>@1 2: unterminated comment"},
    {"attribute twice", "<g\na=\"1\"\na=\"2\"/>", "1: attribute a twice in <g>"},
    {"slash inside", "<g\n/ >", "2: '/' inside tag <g>"},
    {"end tag with attributes", "<a>\n</a\nx=\"1\">",
     "<a>@1 3: end tag </a> with more than its name"},
    {"no space between attributes", "<g a=\"1\"\tb=\"2\"c=\"3\"/>",
     "1: attributes of <g> without space between them"},
    {"less-than in a value", "<g a=\"<\"/>", "1: '<' in attribute a of <g> (write &lt;)"},
    {"stray less-than", "<a>\n\n< b/>", "<a>@1 3: '<' begins no tag (write &lt;)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, XmlScannerTags, ::testing::ValuesIn(kTagCases), PrintedCaseName());

// --- UTF-8 ---------------------------------------------------------------------------

// The first and last code of each length: written as its bytes, and read back.
TEST(XmlScannerUtf8, WritesAndReadsTheEdgesOfEachLength) {
  struct Case {
    uint32_t code;
    const char* bytes;
  };
  for (const Case& c :
       {Case{0x01, "\x01"}, Case{0x7F, "\x7F"}, Case{0x80, "\xC2\x80"}, Case{0x7FF, "\xDF\xBF"},
        Case{0x800, "\xE0\xA0\x80"}, Case{0xFFFF, "\xEF\xBF\xBF"},
        Case{0x10000, "\xF0\x90\x80\x80"}, Case{0x10FFFF, "\xF4\x8F\xBF\xBF"}}) {
    std::string text;
    xml::AppendUtf8(text, c.code);
    EXPECT_EQ(text, c.bytes) << std::hex << c.code;
    std::vector<uint32_t> codes;
    ASSERT_EQ(xml::DecodeUtf8(text, codes), 1) << std::hex << c.code;
    EXPECT_EQ(codes, std::vector<uint32_t>{c.code});
  }
}

TEST(XmlScannerUtf8, RefusesOverlongSurrogateTooHighAndCutForms) {
  for (const char* bytes : {
           "\xC0\xAF",              // '/' in two bytes
           "\xE0\x80\xAF",          // and in three
           "\xF0\x8F\xBF\xBF",      // U+FFFF in four
           "\xED\xA0\x80",          // a surrogate
           "\xF4\x90\x80\x80",      // above U+10FFFF
           "\x80",                  // a continuation first
           "\xF8\x88\x80\x80\x80",  // five bytes
           "A\xE2\x82",             // cut at the end
           "\xC3\x41",              // no continuation
       }) {
    std::vector<uint32_t> codes = {1};
    EXPECT_EQ(xml::DecodeUtf8(bytes, codes), 0) << bytes;
  }
  std::vector<uint32_t> codes = {1};
  ASSERT_EQ(xml::DecodeUtf8("a\xC3\xA9", codes), 1);
  EXPECT_EQ(codes, (std::vector<uint32_t>{'a', 0xE9}));
}

}  // namespace
