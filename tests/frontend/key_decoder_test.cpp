// The terminal's key bytes decoded into PC keys.
#include "frontend/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/host.h"

namespace {

// Next returns 0 when nothing is ready, which ends the loop, so an undecided sequence stays in the
// decoder for a later Feed or Flush. KeyCode turns a BIOS word into a signed code: the character
// if there is one (0x2E03 gives 3), else the scan code negated (0x5700 gives -87).
std::vector<int> Drain(KeyDecoder& decoder) {
  std::vector<int> codes;
  while (uint16_t key = decoder.Next()) codes.push_back(KeyCode(key));
  return codes;
}

// The keys of `bytes` fed at once, without a flush: complete keys must not
// wait for one.
std::vector<int> Decode(TermFlavour flavour, const std::string& bytes) {
  KeyDecoder decoder(flavour);
  decoder.Feed(bytes.data(), bytes.size());
  // This runs before the keys are drained, which works because Holding reports undecided bytes,
  // not decoded keys still waiting in the queue.
  EXPECT_FALSE(decoder.Holding()) << "bytes held after a complete input";
  return Drain(decoder);
}

// A positive code is a CP437 character or control code, a negative one the scan code of a key
// without a character. The bytes end at the first NUL, so a sequence holding a zero byte can't be
// put in such a table.
struct Case {
  const char* bytes;
  int code;
};

// Runs each case through a decoder of its own, so no state passes from one to the next. The
// one-element vector makes a surplus key fail just as a wrong one does.
void ExpectKeys(TermFlavour flavour, const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::string bytes = cases[i].bytes;
    std::string shown;
    // ESC is spelled out so that a failure message does not send a live escape sequence to the
    // terminal showing it.
    for (char c : bytes) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
    EXPECT_EQ(Decode(flavour, bytes), std::vector<int>{cases[i].code}) << "bytes " << shown;
  }
}

// xterm's modifier parameter is 1 plus a bit mask with Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl
// alone, and 6 minus 1 is 5, Ctrl with Shift: F4 stays -62 under 5 and becomes -87 under 6. For
// the arrows the Ctrl bit decides instead, and 2 or 3 leave them plain.
TEST(KeyDecoder, XtermSequences) {
  const Case cases[] = {
      // Arrows, normal and application cursor mode, with modifiers ignored.
      {"\x1b[A", -72},
      {"\x1b[B", -80},
      {"\x1b[C", -77},
      {"\x1b[D", -75},
      {"\x1bOA", -72},
      {"\x1bOB", -80},
      {"\x1bOC", -77},
      {"\x1bOD", -75},
      {"\x1b[1;3A", -72},
      {"\x1b[1;2D", -75},
      // Ctrl (5) and Ctrl-Shift (6) with the arrows: the PC's Ctrl-arrows;
      // rxvt's SS3 a..d are its Ctrl-arrows, CSI a..d its Shift-arrows.
      {"\x1b[1;5A", -141},
      {"\x1b[1;5B", -145},
      {"\x1b[1;5C", -116},
      {"\x1b[1;5D", -115},
      {"\x1b[1;6D", -115},
      {"\x1bOa", -141},
      {"\x1bOb", -145},
      {"\x1bOc", -116},
      {"\x1bOd", -115},
      {"\x1b[a", -72},
      {"\x1b[d", -75},
      // Home and End in all their forms.
      {"\x1b[H", -71},
      {"\x1bOH", -71},
      {"\x1b[1~", -71},
      {"\x1b[7~", -71},
      {"\x1b[F", -79},
      {"\x1bOF", -79},
      {"\x1b[4~", -79},
      {"\x1b[8~", -79},
      {"\x1b[2~", -82},
      {"\x1b[3~", -83},
      {"\x1b[5~", -73},
      {"\x1b[6~", -81},
      // Function keys.
      {"\x1bOP", -59},
      {"\x1bOQ", -60},
      {"\x1bOR", -61},
      {"\x1bOS", -62},
      {"\x1b[11~", -59},
      {"\x1b[12~", -60},
      {"\x1b[13~", -61},
      {"\x1b[14~", -62},
      {"\x1b[15~", -63},
      {"\x1b[17~", -64},
      {"\x1b[18~", -65},
      {"\x1b[19~", -66},
      {"\x1b[20~", -67},
      {"\x1b[21~", -68},
      {"\x1b[23~", -133},
      {"\x1b[24~", -134},
      // Shifted function keys: xterm's modifier forms and rxvt's numbers.
      {"\x1b[1;2P", -84},
      {"\x1b[1;2Q", -85},
      {"\x1b[1;2R", -86},
      {"\x1b[1;2S", -87},
      {"\x1bO2P", -84},
      {"\x1bO2S", -87},
      {"\x1b[15;2~", -88},
      {"\x1b[17;2~", -89},
      {"\x1b[18;2~", -90},
      {"\x1b[19;2~", -91},
      {"\x1b[20;2~", -92},
      {"\x1b[21;2~", -93},
      {"\x1b[25~", -86},
      {"\x1b[26~", -87},
      {"\x1b[28~", -88},
      {"\x1b[29~", -89},
      {"\x1b[31~", -90},
      {"\x1b[32~", -91},
      {"\x1b[33~", -92},
      {"\x1b[34~", -93},
      // Ctrl (5) is no Shift; Ctrl-Shift (6) is.
      {"\x1b[1;5S", -62},
      {"\x1b[1;6S", -87},
      // Single bytes.
      {"\r", 13},
      {"\n", 13},
      {"\x7f", 8},
      {"\b", 8},
      {"\t", 9},
      {"\x03", 3},
      {"\x01", 1},
      {"\x1a", 26},
      {"+", 43},
      {"-", 45},
      {"=", 61},
      // UTF-8 characters as their CP437 codes.
      {"\u00e9", 130},
      {"\u2591", 176},
      {"\u2593", 178},
      {"\u2554", 201},
      {"\u2550", 205},
      {"\u00a0", 255},
      {"\u263a", 1},
  };
  ExpectKeys(TermFlavour::Xterm, cases, sizeof cases / sizeof cases[0]);
}

// The flavour matters because the same bytes name different keys: ESC [23~ is -84 (Shift-F1) here
// but -133 (F11) under Xterm, and ESC [24~ differs likewise. In ESC [[A the second bracket does
// not end the sequence; one more letter has to follow it.
TEST(KeyDecoder, LinuxConsoleSequences) {
  const Case cases[] = {
      {"\x1b[[A", -59},  {"\x1b[[B", -60},  {"\x1b[[C", -61},  {"\x1b[[D", -62},  {"\x1b[[E", -63},
      {"\x1b[17~", -64}, {"\x1b[18~", -65}, {"\x1b[19~", -66}, {"\x1b[20~", -67}, {"\x1b[21~", -68},
      {"\x1b[23~", -84}, {"\x1b[24~", -85}, {"\x1b[25~", -86}, {"\x1b[26~", -87}, {"\x1b[28~", -88},
      {"\x1b[29~", -89}, {"\x1b[31~", -90}, {"\x1b[32~", -91}, {"\x1b[33~", -92}, {"\x1b[34~", -93},
      {"\x1b[1~", -71},  {"\x1b[4~", -79},  {"\x1b[2~", -82},  {"\x1b[3~", -83},  {"\x1b[5~", -73},
      {"\x1b[6~", -81},  {"\x1b[A", -72},   {"\x1b[B", -80},   {"\x1b[C", -77},   {"\x1b[D", -75},
      {"\r", 13},        {"\x7f", 8},       {"\x03", 3},
  };
  ExpectKeys(TermFlavour::Linux, cases, sizeof cases / sizeof cases[0]);
}

// The other tables compare only KeyCode's result, which hides the scan code of a key that has a
// character. Here the whole word counts: high byte the scan code, low byte the character. Ctrl-C
// is 0x2E03, the C key's scan code 0x2E with character 3; Ctrl-Up is 0x8D00, with no character at
// all.
TEST(KeyDecoder, BiosWordsCarryTheScanCodes) {
  struct Word {
    const char* bytes;
    uint16_t bios_key;
  };
  const Word words[] = {
      {"\x03", 0x2E03},      {"\r", 0x1C0D},        {"\x7f", 0x0E08},      {"\t", 0x0F09},
      {" ", 0x3920},         {"a", 0x1E61},         {"\x1b[1;2S", 0x5700}, {"\x1b[24~", 0x8600},
      {"\x1b[1;5A", 0x8D00}, {"\x1b[1;5B", 0x9100}, {"\x1b[1;5C", 0x7400}, {"\x1b[1;5D", 0x7300},
  };
  for (const Word& word : words) {
    KeyDecoder decoder(TermFlavour::Xterm);
    decoder.Feed(word.bytes, std::string(word.bytes).size());
    // Adding the comparison moves the pointer on by one when the text starts with ESC, which keeps
    // that byte out of the message.
    EXPECT_EQ(decoder.Next(), word.bios_key) << word.bytes + (word.bytes[0] == '\x1b');
    EXPECT_EQ(decoder.Next(), 0);
  }
}

// The range stops at 126 because 127 is DEL, which decodes to Backspace (8) and not to itself.
TEST(KeyDecoder, PrintableAsciiIsItself) {
  for (int ch = 32; ch < 127; ++ch) {
    EXPECT_EQ(Decode(TermFlavour::Xterm, std::string(1, static_cast<char>(ch))),
              std::vector<int>{ch});
  }
}

TEST(KeyDecoder, CtrlLettersGiveTheirControlCodes) {
  for (int ch = 1; ch <= 26; ++ch) {
    // These four bytes arrive as Backspace, Tab and Enter, so their words carry those keys' scan
    // codes and not the ones of H, I, J and M.
    if (ch == 8 || ch == 9 || ch == 10 || ch == 13) continue;  // keys of their own
    KeyDecoder decoder(TermFlavour::Xterm);
    char byte = static_cast<char>(ch);
    decoder.Feed(&byte, 1);
    uint16_t key = decoder.Next();
    EXPECT_EQ(KeyCode(key), ch);
    uint16_t letter = 0;
    // The letter comes from the code by offset: 3 gives 'A' + 2, so "Ctrl-C". Comparing the full
    // words below also checks the scan code, which the KeyCode check above cannot see.
    ASSERT_EQ(KeyFromName(std::string("Ctrl-") + static_cast<char>('A' + ch - 1), letter), 1);
    EXPECT_EQ(key, letter) << "Ctrl-" << static_cast<char>('A' + ch - 1);
  }
}

TEST(KeyDecoder, SeveralKeysInOneFeed) {
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[Ax\x1bOP\r\u2554\x1b[1;2S\x1b[6~\x03"),
            (std::vector<int>{-72, 'x', -59, 13, 201, -87, -81, 3}));
}

TEST(KeyDecoder, SequencesSplitAcrossFeedsGiveTheSameKeys) {
  const std::string bytes = "\x1b[15;2~a\x1bOS\u2592\x1b[3~\x1b[[B\x1b[Hz";
  const std::vector<int> want = {-88, 'a', -62, 177, -83, -60, -71, 'z'};
  // The cuts run from 0 to the full size inclusive, so an empty first feed and an empty second
  // feed are covered too.
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    KeyDecoder decoder(TermFlavour::Linux);
    decoder.Feed(bytes.data(), cut);
    // Draining between the feeds shows that asking for keys in the middle of a sequence neither
    // loses nor releases the bytes held so far.
    std::vector<int> got = Drain(decoder);
    decoder.Feed(bytes.data() + cut, bytes.size() - cut);
    std::vector<int> rest = Drain(decoder);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, want) << "cut at " << cut;
    EXPECT_FALSE(decoder.Holding());
  }
  // A single cut makes two pieces at most. Here ESC [15;2~ arrives in seven, and the three bytes
  // of U+2592 come one at a time.
  KeyDecoder byte_by_byte(TermFlavour::Linux);
  std::vector<int> got;
  for (char c : bytes) {
    byte_by_byte.Feed(&c, 1);
    std::vector<int> some = Drain(byte_by_byte);
    got.insert(got.end(), some.begin(), some.end());
  }
  EXPECT_EQ(got, want);
}

// A lone ESC may be the key or the start of a sequence, so Next gives 0 and Holding tells the
// caller that something is pending. Flush settles it as the key, 0x011B. Holding is false from
// then on, even before that key is fetched.
TEST(KeyDecoder, LoneEscIsHeldUntilFlush) {
  KeyDecoder decoder(TermFlavour::Xterm);
  decoder.Feed("\x1b", 1);
  EXPECT_EQ(decoder.Next(), 0);
  EXPECT_TRUE(decoder.Holding());
  decoder.Flush();
  EXPECT_FALSE(decoder.Holding());
  EXPECT_EQ(decoder.Next(), 0x011B);
  EXPECT_EQ(decoder.Next(), 0);
}

// The second ESC settles the first as a key, since it does not continue a sequence, but it may
// begin one itself and so is held in turn.
TEST(KeyDecoder, EscEscGivesOneEscAtOnceAndOneAtFlush) {
  KeyDecoder decoder(TermFlavour::Xterm);
  decoder.Feed("\x1b\x1b", 2);
  EXPECT_EQ(Drain(decoder), std::vector<int>{27});
  EXPECT_TRUE(decoder.Holding());
  decoder.Flush();
  EXPECT_EQ(Drain(decoder), std::vector<int>{27});
}

// Only some bytes after ESC, such as '[' and 'O', open a sequence. With others both keys must come
// out without a flush, as Decode checks, and a multi-byte character after ESC is still decoded as
// one.
TEST(KeyDecoder, EscBeforeALetterIsEscThenTheLetter) {
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1bx"), (std::vector<int>{27, 'x'}));
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b\r"), (std::vector<int>{27, 13}));
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b\u2591"), (std::vector<int>{27, 176}));
}

TEST(KeyDecoder, FlushTurnsAnUnfinishedSequenceIntoKeys) {
  const Case cases[] = {{"\x1b[", '['}, {"\x1bO", 'O'}, {"\x1b[[", '['}};
  for (const Case& c : cases) {
    KeyDecoder decoder(TermFlavour::Xterm);
    decoder.Feed(c.bytes, std::string(c.bytes).size());
    EXPECT_EQ(decoder.Next(), 0);
    decoder.Flush();
    std::vector<int> got = Drain(decoder);
    // Both got[0] and got.back() are undefined on an empty vector, so the test has to stop here if
    // nothing came out.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], 27);
    EXPECT_EQ(got.back(), c.code);
  }
  KeyDecoder decoder(TermFlavour::Xterm);
  // Flush gives back the held bytes one by one and in order, parameters included, whereas a
  // control byte in the same place discards them.
  decoder.Feed("\x1b[1;", 4);
  decoder.Flush();
  EXPECT_EQ(Drain(decoder), (std::vector<int>{27, '[', '1', ';'}));
  EXPECT_FALSE(decoder.Holding());
}

// The plain letter in each input shows where the sequence was taken to end: stopping too early
// would leave extra keys, running on too far would swallow the letter.
TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  // An unknown number, bracketed paste marks, a mouse report, focus in,
  // back-tab: none is a PC key, and none leaves bytes behind.
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[99~a"), std::vector<int>{'a'});
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[200~b\x1b[201~"), std::vector<int>{'b'});
  // This is a valid left press, which NextInput would report. It vanishes here because Decode
  // reads through Next, which passes over presses.
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[<0;12;5Mc"), std::vector<int>{'c'});
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[I\x1b[Zd"), std::vector<int>{'d'});
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1bOZe"), std::vector<int>{'e'});
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[[Zf"), std::vector<int>{'f'});
}

// Everything decoded from `bytes`, presses as kMouseKey with their cell.
std::vector<TermInput> Inputs(const std::string& bytes) {
  KeyDecoder decoder(TermFlavour::Xterm);
  decoder.Feed(bytes.data(), bytes.size());
  EXPECT_FALSE(decoder.Holding());
  std::vector<TermInput> got;
  // A zero key marks the end of the input, as with Next, so a press needs a nonzero key value of
  // its own to be seen here.
  for (TermInput input = decoder.NextInput(); input.key != 0; input = decoder.NextInput()) {
    got.push_back(input);
  }
  return got;
}

// In the button number the low two bits name the button, 4 and 16 are modifiers, 32 marks motion
// and 64 the wheel. A left press has the low bits, 32 and 64 all clear, so 0, 4 and 16 pass while
// 35 (32 + 3) does not. X10 adds 32 to each value: in " *%" the bytes are 32, 42 and 37, giving
// button 0, column 10 and row 5, hence cell 9, 4.
TEST(KeyDecoder, MouseReportsGiveLeftPressesOnly) {
  struct MouseCase {
    const char* bytes;
    bool press;  // a press of the left button on the cell below
    // Counted from 0, one less than in the report; not compared when press is false.
    int col, row;
  };
  const MouseCase cases[] = {
      // SGR: cells from 1; M a press, m a release.
      {"\x1b[<0;1;1M", true, 0, 0},
      {"\x1b[<0;80;25M", true, 79, 24},
      {"\x1b[<0;200;70M", true, 199, 69},
      {"\x1b[<4;10;5M", true, 9, 4},    // with Shift
      {"\x1b[<16;10;5M", true, 9, 4},   // with Ctrl
      {"\x1b[<0;10;5m", false, 0, 0},   // the release
      {"\x1b[<1;10;5M", false, 0, 0},   // middle
      {"\x1b[<2;10;5M", false, 0, 0},   // right
      {"\x1b[<32;10;5M", false, 0, 0},  // motion with the left held
      {"\x1b[<35;10;5M", false, 0, 0},  // motion, no button
      {"\x1b[<64;10;5M", false, 0, 0},  // wheel up
      {"\x1b[<65;10;5M", false, 0, 0},  // wheel down
      {"\x1b[<0;10M", false, 0, 0},     // cut short
      {"\x1b[<0;0;0M", false, 0, 0},    // no cell
      // X10: CSI M and the button, column and row plus 32.
      {"\x1b[M !!", true, 0, 0},
      {"\x1b[M *%", true, 9, 4},
      {"\x1b[M#*%", false, 0, 0},  // the release
      {"\x1b[M`*%", false, 0, 0},  // wheel up
  };
  for (const MouseCase& c : cases) {
    // The trailing x must survive each report. An X10 report has no final byte, just three bytes
    // after the M, so a miscount would swallow the x or leave a stray key before it.
    std::string bytes = std::string(c.bytes) + "x";
    std::vector<TermInput> got = Inputs(bytes);
    std::string shown = bytes.substr(1);
    ASSERT_EQ(got.size(), c.press ? 2u : 1u) << shown;
    EXPECT_EQ(got.back().key, 0x2D78) << "the key after " << shown;
    if (!c.press) continue;
    EXPECT_EQ(got[0].key, kMouseKey) << shown;
    EXPECT_EQ(got[0].col, c.col) << shown;
    EXPECT_EQ(got[0].row, c.row) << shown;
  }
}

TEST(KeyDecoder, PressesComeInOrderWithTheKeysAndSplitAcrossFeeds) {
  // Holds a, a press at column 3 and row 4, b, that button's release, an X10 press at column 1 and
  // row 2, Ctrl-Right and c. The release yields nothing, so six inputs remain, with the cells 2, 3
  // and 0, 1.
  const std::string bytes = "a\x1b[<0;3;4Mb\x1b[<0;3;4m\x1b[M !\"\x1b[1;5Cc";
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    KeyDecoder decoder(TermFlavour::Xterm);
    decoder.Feed(bytes.data(), cut);
    // Both feeds come before any read, so keys decoded from the first must stay queued, in order,
    // while the second is added.
    decoder.Feed(bytes.data() + cut, bytes.size() - cut);
    std::vector<uint16_t> keys;
    std::vector<int> cells;
    for (TermInput input = decoder.NextInput(); input.key != 0; input = decoder.NextInput()) {
      keys.push_back(input.key);
      if (input.key == kMouseKey) cells.insert(cells.end(), {input.col, input.row});
    }
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, kMouseKey, 0x3062, kMouseKey, 0x7400, 0x2E63}))
        << "cut at " << cut;
    EXPECT_EQ(cells, (std::vector<int>{2, 3, 0, 1})) << "cut at " << cut;
  }
  // Next gives the keys alone.
  KeyDecoder keys_only(TermFlavour::Xterm);
  // Next has to skip a press and not return 0 for it, or Drain would stop after the a.
  keys_only.Feed(bytes.data(), bytes.size());
  EXPECT_EQ(Drain(keys_only), (std::vector<int>{'a', 'b', -116, 'c'}));
}

TEST(KeyDecoder, ControlByteCutsASequenceShort) {
  // The broken sequence goes; the byte that broke it is a key.
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\x1b[1;\r"), std::vector<int>{13});
  KeyDecoder decoder(TermFlavour::Xterm);
  // The second ESC both breaks the first sequence and starts a new one, so it must not be dropped
  // along with the bytes before it.
  decoder.Feed("\x1b[2\x1b[A", 6);
  EXPECT_EQ(Drain(decoder), std::vector<int>{-72});
}

// No final byte ever comes, yet after 100 digits the decoder must have given up waiting. Without
// such a limit it would hold whatever is typed next as more of the sequence. What becomes of the
// digits is not checked.
TEST(KeyDecoder, EndlessParametersAreNotHeldForever) {
  std::string noise = "\x1b[" + std::string(100, '1');
  KeyDecoder decoder(TermFlavour::Xterm);
  decoder.Feed(noise.data(), noise.size());
  EXPECT_FALSE(decoder.Holding());
}

TEST(KeyDecoder, Utf8) {
  // A character the code page lacks, stray and overlong bytes are dropped.
  EXPECT_EQ(Decode(TermFlavour::Xterm, "\u20aca"), std::vector<int>{'a'});
  // The literal is split because a hex escape takes in all hex digits that follow, and the b would
  // become part of \xff.
  EXPECT_EQ(Decode(TermFlavour::Xterm,
                   "\x80\xff"
                   "b"),
            std::vector<int>{'b'});
  // C0 A0 is an overlong form of the space, 0x20; a decoder that only joined the bits would report
  // a space before the c.
  EXPECT_EQ(Decode(TermFlavour::Xterm,
                   "\xc0\xa0"
                   "c"),
            std::vector<int>{'c'});
  // The d breaks off a three-byte character. The two bytes before it go, but the d itself is kept
  // as a key.
  EXPECT_EQ(Decode(TermFlavour::Xterm,
                   "\xe2\x95"
                   "d"),
            std::vector<int>{'d'});

  // Holding covers an incomplete character as well as an escape sequence: E2 96 waits until 91
  // completes U+2591, which is 176 in CP437.
  KeyDecoder split(TermFlavour::Xterm);
  split.Feed("\xe2\x96", 2);
  EXPECT_TRUE(split.Holding());
  EXPECT_EQ(split.Next(), 0);
  split.Feed("\x91", 1);
  EXPECT_EQ(Drain(split), std::vector<int>{176});

  KeyDecoder cut(TermFlavour::Xterm);
  cut.Feed("\xe2\x95", 2);
  // Unlike the bytes of an escape sequence, a partial character gives no keys when flushed; it is
  // discarded.
  cut.Flush();
  EXPECT_FALSE(cut.Holding());
  EXPECT_EQ(cut.Next(), 0);
}

// A name that continues after "linux" still selects Linux, and the other names fall back to Xterm.
// Null does too, which matters because getenv returns null for a variable that is not set.
TEST(KeyDecoder, FlavourFromTerm) {
  EXPECT_EQ(TermFlavourFromName("linux"), TermFlavour::Linux);
  EXPECT_EQ(TermFlavourFromName("linux-16color"), TermFlavour::Linux);
  EXPECT_EQ(TermFlavourFromName("xterm-256color"), TermFlavour::Xterm);
  EXPECT_EQ(TermFlavourFromName("screen"), TermFlavour::Xterm);
  EXPECT_EQ(TermFlavourFromName(nullptr), TermFlavour::Xterm);
}

}  // namespace
