/*
 * Table-driven tests for ValueCodec. decode turns a parameter's wire bytes into display text, and
 * encode appends a two-byte value length and the value bytes to a request buffer. Both are steered
 * by the record's type name, size and unit, the parameter's named values and the byte order. A
 * round-trip test checks that decoded text encodes back to the same bytes for the numeric,
 * character and IP types.
 */
#include <gtest/gtest.h>

#include "config/value_codec.h"

namespace quenda {
namespace {

using Bytes = std::vector<uint8_t>;

// The identifier is fixed. Only type, size and unit vary, since those are what the codec reads
// from the record.
ParameterRecord recordOf(std::string type, int size, std::string unit = "")
{
    ParameterRecord record;
    record.identifier = "1.1.1";
    record.typeName = std::move(type);
    record.size = size;
    record.unit = std::move(unit);
    return record;
}

// name becomes the gtest parameter name, so it must be unique and made of letters and digits.
struct DecodeCase {
    const char* name;
    std::string type;
    int size;
    Bytes bytes;
    ByteOrder order;
    std::string expected;
    ValueNames names = {};
    std::string unit = "";
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// The cases below pin these rules. A "char" byte prints unsigned, but a name never matches a byte
// above 127, whether defined as 200 or -56. An "unsigned char" matches any name with the same low
// byte, so 0xC8 finds both 200 and -56. A two-byte "int" is unsigned (FF FF shows 65535), while
// "long" is signed (FE FF FF FF little-endian shows -2). The first matching name in file order
// wins.
TEST_P(DecodeTest, ShowsTheValueAsText)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(ValueCodec::decode(c.bytes, recordOf(c.type, c.size, c.unit), c.names, c.order), c.expected);
}

// The first list holds defined names for numeric types and the second the enumeration used by FLAG
// rows. kDefinedOff gives value 0 two names to show which one wins.
const ValueNames kDefined200{{{200, "Two hundred"}}, {}};
const ValueNames kDefinedNegative{{{-56, "Minus"}}, {}};
const ValueNames kDefinedOff{{{0, "Off"}, {0, "Second"}}, {}};
const ValueNames kEnumeration{{}, {{0, "None"}, {1, "Odd"}, {2, "Even"}}};
const ValueNames kWideEnumeration{{}, {{7, "Seven"}}};
// Short aliases keep each case on one line.
constexpr ByteOrder LE = ByteOrder::Little;
constexpr ByteOrder BE = ByteOrder::Big;

// Floats print with six decimals: 00 00 C0 3F little-endian is 1.5. IP bytes are reversed for
// little-endian, and MAC ignores byte order. FLAG reads 1, 2 or 4 bytes, any other size reads 0,
// and an unmatched value shows "Unknown". Pointer types, unknown and wrongly cased type names, and
// negative sizes give empty text. A unit follows after two blanks, even on empty text, and missing
// bytes read as zero.
INSTANTIATE_TEST_SUITE_P(
    Types, DecodeTest,
    ::testing::Values(
        DecodeCase{"CharUnsignedByte", "char", 1, {200}, LE, "200"},
        DecodeCase{"CharNameNotMatchedAbove127", "char", 1, {200}, LE, "200", kDefined200},
        DecodeCase{"CharNegativeNameNeverMatches", "char", 1, {200}, BE, "200", kDefinedNegative},
        DecodeCase{"CharNameMatched", "char", 1, {0}, LE, "Off", kDefinedOff},
        DecodeCase{"UnsignedCharNameByLowByte", "unsigned char", 1, {200}, LE, "Two hundred", kDefined200},
        DecodeCase{"UnsignedCharNegativeNameByLowByte", "unsigned char", 1, {200}, BE, "Minus", kDefinedNegative},
        DecodeCase{"StringToFirstZero", "*char", 8, {'a', 'b', 0, 'c'}, LE, "ab"},
        DecodeCase{"StringAtMostSize", "unsigned *char", 3, {'a', 'b', 'c', 'd'}, BE, "abc"},
        DecodeCase{"IntLittleEndian", "int", 2, {0x80, 0x25}, LE, "9600"},
        DecodeCase{"IntBigEndian", "int", 2, {0x25, 0x80}, BE, "9600"},
        DecodeCase{"IntIsUnsigned", "int", 2, {0xFF, 0xFF}, LE, "65535"},
        DecodeCase{"UnsignedIntBigEndian", "unsigned int", 2, {0x01, 0x00}, BE, "256"},
        DecodeCase{"IntFirstNameInFileOrder", "int", 2, {0, 0}, BE, "Off", kDefinedOff},
        DecodeCase{"LongSignedLittle", "long", 4, {0xFE, 0xFF, 0xFF, 0xFF}, LE, "-2"},
        DecodeCase{"LongSignedBig", "long", 4, {0xFF, 0xFF, 0xFF, 0xFE}, BE, "-2"},
        DecodeCase{"LongName", "long", 4, {0xFF, 0xFF, 0xFF, 0xC8}, BE, "Minus", kDefinedNegative},
        DecodeCase{"UnsignedLongLittle", "unsigned long", 4, {0x00, 0xC2, 0x01, 0x00}, LE, "115200"},
        DecodeCase{"UnsignedLongBig", "unsigned long", 4, {0xFF, 0xFF, 0xFF, 0xFF}, BE, "4294967295"},
        DecodeCase{"FloatLittle", "float", 4, {0x00, 0x00, 0xC0, 0x3F}, LE, "1.500000"},
        DecodeCase{"FloatBig", "float", 4, {0xC1, 0x20, 0x00, 0x00}, BE, "-10.000000"},
        DecodeCase{"FloatHasNoNames", "float", 4, {0, 0, 0, 0}, BE, "0.000000", kDefinedOff},
        DecodeCase{"IpBigInWrittenOrder", "IP", 4, {10, 0, 0, 1}, BE, "10.0.0.1"},
        DecodeCase{"IpLittleReversed", "IP", 4, {10, 0, 0, 1}, LE, "1.0.0.10"},
        DecodeCase{"MacLowerCaseInOrder", "MAC", 6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE}, LE, "00-1a-2b-3c-4d-fe"},
        DecodeCase{"MacSameForBigEndian", "MAC", 6, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE}, BE, "00-1a-2b-3c-4d-fe"},
        DecodeCase{"FlagOneByte", "FLAG", 1, {2}, LE, "Even", kEnumeration},
        DecodeCase{"FlagTwoBytesLittle", "FLAG", 2, {7, 0}, LE, "Seven", kWideEnumeration},
        DecodeCase{"FlagTwoBytesBig", "FLAG", 2, {0, 7}, BE, "Seven", kWideEnumeration},
        DecodeCase{"FlagFourBytesBig", "FLAG", 4, {0, 0, 0, 7}, BE, "Seven", kWideEnumeration},
        DecodeCase{"FlagFourBytesLittle", "FLAG", 4, {7, 0, 0, 0}, LE, "Seven", kWideEnumeration},
        DecodeCase{"FlagWithoutMatch", "FLAG", 1, {9}, LE, "Unknown", kEnumeration},
        DecodeCase{"FlagOtherSizeReadsZero", "FLAG", 3, {2, 2, 2}, LE, "None", kEnumeration},
        DecodeCase{"PointerInt", "*int", 2, {1, 2}, LE, ""},
        DecodeCase{"UnsignedPointerInt", "unsigned *int", 2, {1, 2}, LE, ""},
        DecodeCase{"PointerLong", "*long", 4, {1, 2, 3, 4}, BE, ""},
        DecodeCase{"UnsignedPointerLong", "unsigned *long", 4, {1, 2, 3, 4}, BE, ""},
        DecodeCase{"PointerFloat", "*float", 4, {1, 2, 3, 4}, BE, ""},
        DecodeCase{"OtherType", "double", 8, {1, 2, 3, 4}, BE, ""},
        DecodeCase{"TypeNamesAreCaseSensitive", "Int", 2, {1, 0}, LE, ""},
        DecodeCase{"UnitAfterTwoBlanks", "int", 2, {0x80, 0x25}, LE, "9600  bps", {}, "bps"},
        DecodeCase{"UnitAfterName", "int", 2, {0, 0}, LE, "Off  sec", kDefinedOff, "sec"},
        DecodeCase{"UnitOnEmptyType", "*int", 2, {0, 0}, LE, "  sec", {}, "sec"},
        DecodeCase{"MissingBytesReadAsZero", "long", 4, {0x01}, LE, "1"},
        DecodeCase{"NoBytesAtAll", "IP", 4, {}, BE, "0.0.0.0"},
        DecodeCase{"NegativeSizeString", "*char", -3, {'a'}, BE, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// expected holds the two length bytes in the case's byte order, followed by the value bytes.
struct EncodeCase {
    const char* name;
    std::string type;
    int size;
    std::string text;
    ByteOrder order;
    Bytes expected;  // value length and value
    ValueNames names = {};
    std::string unit = "";
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

// The length is the record size, written in the case's byte order, even when no value bytes
// follow: little-endian size 2 gives {2, 0} and big-endian gives {0, 2}.
TEST_P(EncodeTest, WritesLengthAndValue)
{
    const EncodeCase& c = GetParam();
    Bytes out{0xEE};  // what the request holds already stays
    ValueCodec::encode(out, c.text, recordOf(c.type, c.size, c.unit), c.names, c.order);
    Bytes expected{0xEE};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected);
}

// Text parsing takes leading digits ("12abc" gives 12), reads non-numbers as 0 and keeps a
// negative char's low byte (-1 gives 0xFF). A partial IP is zero-filled, and MAC writes six zero
// bytes the length doesn't count. Strings are cut or zero-filled to size. A FLAG needs an exact,
// case-sensitive name, and FLAG sizes other than 1, 2 or 4, pointer types and unknown types write
// only the length. Only the first unit occurrence is removed, with the blanks around it, so "a bps
// bps" becomes "abps".
INSTANTIATE_TEST_SUITE_P(
    Types, EncodeTest,
    ::testing::Values(
        EncodeCase{"CharDecimal", "char", 1, "200", LE, {1, 0, 200}},
        EncodeCase{"CharNegativeLowByte", "char", 1, "-1", BE, {0, 1, 0xFF}},
        EncodeCase{"CharName", "char", 1, "Minus", LE, {1, 0, 0xC8}, kDefinedNegative},
        EncodeCase{"UnsignedCharName", "unsigned char", 1, "Two hundred", BE, {0, 1, 200}, kDefined200},
        EncodeCase{"LeadingDigitsCount", "unsigned char", 1, "12abc", LE, {1, 0, 12}},
        EncodeCase{"NotANumberIsZero", "int", 2, "fast", LE, {2, 0, 0, 0}},
        EncodeCase{"IntLittle", "int", 2, "9600", LE, {2, 0, 0x80, 0x25}},
        EncodeCase{"IntBig", "int", 2, "9600", BE, {0, 2, 0x25, 0x80}},
        EncodeCase{"UnsignedIntName", "unsigned int", 2, "Off", BE, {0, 2, 0, 0}, kDefinedOff},
        EncodeCase{"LongLittle", "long", 4, "-2", LE, {4, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        EncodeCase{"LongBig", "long", 4, "115200", BE, {0, 4, 0x00, 0x01, 0xC2, 0x00}},
        EncodeCase{"UnsignedLongBig", "unsigned long", 4, "4294967295", BE, {0, 4, 0xFF, 0xFF, 0xFF, 0xFF}},
        EncodeCase{"FloatLittle", "float", 4, "1.5", LE, {4, 0, 0x00, 0x00, 0xC0, 0x3F}},
        EncodeCase{"FloatBig", "float", 4, "-10", BE, {0, 4, 0xC1, 0x20, 0x00, 0x00}},
        EncodeCase{"IpBig", "IP", 4, "192.168.1.20", BE, {0, 4, 192, 168, 1, 20}},
        EncodeCase{"IpLittleReversed", "IP", 4, "192.168.1.20", LE, {4, 0, 20, 1, 168, 192}},
        EncodeCase{"IpPartial", "IP", 4, "10.1", BE, {0, 4, 10, 1, 0, 0}},
        EncodeCase{"MacAdvancesTwelve", "MAC", 6, "00-1a-2b-3c-4d-FE", LE,
                   {6, 0, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFE, 0, 0, 0, 0, 0, 0}},
        EncodeCase{"StringCut", "*char", 4, "abcdef", LE, {4, 0, 'a', 'b', 'c', 'd'}},
        EncodeCase{"StringZeroFilled", "unsigned *char", 4, "ab", BE, {0, 4, 'a', 'b', 0, 0}},
        EncodeCase{"StringKeepsBlanksWithoutUnit", "*char", 6, "a b", BE, {0, 6, 'a', ' ', 'b', 0, 0, 0}},
        EncodeCase{"FlagOneByte", "FLAG", 1, "Odd", LE, {1, 0, 1}, kEnumeration},
        EncodeCase{"FlagTwoBytes", "FLAG", 2, "Seven", BE, {0, 2, 0, 7}, kWideEnumeration},
        EncodeCase{"FlagFourBytes", "FLAG", 4, "Seven", LE, {4, 0, 7, 0, 0, 0}, kWideEnumeration},
        EncodeCase{"FlagWithoutMatchOnlyLength", "FLAG", 1, "odd", LE, {1, 0}, kEnumeration},
        EncodeCase{"FlagOtherSizeOnlyLength", "FLAG", 3, "Odd", LE, {3, 0}, kEnumeration},
        EncodeCase{"FlagTwoWordsNoUnit", "FLAG", 1, "Two words", LE, {1, 0, 5}, ValueNames{{}, {{5, "Two words"}}}},
        EncodeCase{"PointerTypesOnlyLength", "*long", 4, "12", BE, {0, 4}},
        EncodeCase{"UnsignedPointerInt", "unsigned *int", 2, "12", LE, {2, 0}},
        EncodeCase{"OtherTypeOnlyLength", "double", 8, "12", LE, {8, 0}},
        EncodeCase{"UnitRemovedWithBlanks", "int", 2, "9600  bps", LE, {2, 0, 0x80, 0x25}, {}, "bps"},
        EncodeCase{"UnitNameMatchAfterStripping", "int", 2, "Off  sec", BE, {0, 2, 0, 0}, kDefinedOff, "sec"},
        EncodeCase{"OnlyFirstUnitRemoved", "*char", 8, "a bps bps", BE, {0, 8, 'a', 'b', 'p', 's', 0, 0, 0, 0}, {},
                   "bps"},
        EncodeCase{"TextWithoutUnitKeepsBlanks", "*char", 5, "9 6", BE, {0, 5, '9', ' ', '6', 0, 0}, {}, "bps"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs both byte orders over six types, with unit "sec" and a name for 0. Decoding adds the unit
// after two blanks, and encoding must strip it again to reproduce the wire bytes.
TEST(ValueCodecTest, DecodedTextEncodesBackToTheSameBytes)
{
    const ValueNames names{{{0, "Disabled"}}, {}};
    for (const ByteOrder order : {LE, BE}) {
        for (const auto& [type, size] : std::vector<std::pair<std::string, int>>{
                 {"int", 2}, {"long", 4}, {"unsigned long", 4}, {"IP", 4}, {"char", 1}, {"unsigned char", 1}}) {
            const ParameterRecord record = recordOf(type, size, "sec");
            const Bytes value{0x41, 0x20, 0x00, 0x01};
            // The wire value is the first size bytes of the pattern, so "int" gets {0x41, 0x20}
            // and "char" just {0x41}.
            const Bytes wire(value.begin(), value.begin() + size);
            Bytes encoded;
            ValueCodec::encode(encoded, ValueCodec::decode(wire, record, names, order), record, names, order);
            // Two length bytes plus the value, so a 4-byte type yields 6 bytes.
            ASSERT_EQ(encoded.size(), 2u + static_cast<size_t>(size)) << type;
            EXPECT_EQ(Bytes(encoded.begin() + 2, encoded.end()), wire) << type;
        }
    }
}

}  // namespace
}  // namespace quenda
