#include <gtest/gtest.h>

#include "common/token_reader.h"

using namespace quenda;

TEST(TokenReader, TokensAcrossLinesAndTruncation)
{
    const std::string text = "  alpha\r\n\tbeta_gamma\n\n" + std::string(300, 'x') + " last";
    TokenReader reader(text);
    EXPECT_EQ(reader.nextToken(), "alpha");
    // The limit keeps the first five characters and drops the rest of the token, so "gamma" is not
    // returned later.
    EXPECT_EQ(reader.nextToken(5), "beta_");
    EXPECT_EQ(reader.nextToken(99), std::string(99, 'x')) << "the rest of an overlong token is dropped";
    EXPECT_EQ(reader.nextToken(), "last");
    EXPECT_EQ(reader.nextToken(), std::nullopt);
    EXPECT_TRUE(reader.atEnd());
}

TEST(TokenReader, LiteralsMatchAnyWhiteSpaceRun)
{
    // The literals below hold single blanks and newlines, yet they match the text's "\r\n" and
    // surrounding blanks.
    TokenReader reader("\r\n[12]\r\nMAC : 00:AA \r\nID : x");
    EXPECT_TRUE(reader.matchLiteral("\n["));
    EXPECT_EQ(reader.nextInt(), 12);
    EXPECT_TRUE(reader.matchLiteral("]\nMAC : "));
    EXPECT_EQ(reader.nextToken(), "00:AA");
    EXPECT_TRUE(reader.matchLiteral(" \nID :"));
    // The failed match does not consume "x", which is still the next token.
    EXPECT_FALSE(reader.matchLiteral("Password"));
    EXPECT_EQ(reader.nextToken(), "x");
    EXPECT_EQ(TokenReader("abc").nextInt(), std::nullopt);
}

TEST(TokenConventions, BlanksUnderscoresAndNone)
{
    EXPECT_EQ(blanksToUnderscores("Line 2 Port"), "Line_2_Port");
    EXPECT_EQ(underscoresToBlanks("Baud_Rate"), "Baud Rate");
    EXPECT_EQ(emptyToNone(""), "<none>");
    EXPECT_EQ(emptyToNone("x"), "x");
    EXPECT_EQ(noneToEmpty("<none>"), "");
    EXPECT_EQ(noneToEmpty("<none>x"), "<none>x");
    EXPECT_EQ(replaceAll("a b  c", " ", "-/space/-"), "a-/space/-b-/space/--/space/-c");
}
