/*
 * Checks form encoding and decoding against each other: each table row must encode to its exact
 * text and decode back to the same fields, repeated names and empty values included. A second test
 * feeds the decoder looser and broken text.
 */
#include <gtest/gtest.h>

#include "engine/net/Form.h"

namespace {

using engine::net::DecodeForm;
using engine::net::EncodeForm;
using engine::net::FormFields;

TEST(Form, EncodesWhatBase64AndTextNeed) {
    struct Case {
        FormFields fields;
        std::string encoded;
    };
    const Case cases[] = {
        {{{"request", "ab+/cd=="}}, "request=ab%2B%2Fcd%3D%3D"},
        {{{"a b", "x&y=z"}}, "a+b=x%26y%3Dz"},
        {{{"k", "-._*~"}}, "k=-._*%7E"},
        {{{"utf8", "\xED\x95\x9C"}}, "utf8=%ED%95%9C"},
        {{{"a", "1"}, {"a", "2"}, {"empty", ""}}, "a=1&a=2&empty="},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeForm(c.fields), c.encoded);
        auto back = DecodeForm(c.encoded);
        ASSERT_TRUE(back) << c.encoded << ": " << back.error();
        EXPECT_EQ(*back, c.fields) << c.encoded;
    }
}

TEST(Form, DecodesLenientSeparatorsAndRefusesBrokenEscapes) {
    auto loose = DecodeForm("a=1&&b&c=%41");
    ASSERT_TRUE(loose);
    // The empty piece between the two '&' gives no field, while "b" without '=' gives an empty
    // value.
    EXPECT_EQ(*loose, (FormFields{{"a", "1"}, {"b", ""}, {"c", "A"}}));

    for (const char* bad : {"a=%", "a=%4", "a=%G1", "%zz=1"}) EXPECT_FALSE(DecodeForm(bad)) << bad;
}

}  // namespace
