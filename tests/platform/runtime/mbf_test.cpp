/*
 * Checks conversion between IEEE float or double and the four- and eight-byte MBF layouts.
 * SingleToMbf, DoubleToMbf, MbfToSingle and MbfToDouble work through byte arrays, while MKSToMBF,
 * MKDToMBF and CVSFromMBF use strings of the same bytes. Values beyond the MBF exponent range
 * raise err::Overflow, and values below it become all-zero bytes. Sampled values inside the range
 * survive a round trip exactly.
 */
#include "platform/runtime/mbf.h"

#include <gtest/gtest.h>

#include "support/raised_error.h"

#include <cfloat>
#include <cmath>
#include <random>

#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::RaisedError;

TEST(MbfNumber, SingleVectorsBothWays) {
    const struct {
        float value;
        MbfSingle bytes;
    } cases[] = {
        {1.0f, {0x00, 0x00, 0x00, 0x81}},   {0.5f, {0x00, 0x00, 0x00, 0x80}},
        {-1.0f, {0x00, 0x00, 0x80, 0x81}},  {-2.0f, {0x00, 0x00, 0x80, 0x82}},
        {10.0f, {0x00, 0x00, 0x20, 0x84}},  {100.0f, {0x00, 0x00, 0x48, 0x87}},
        {0.1f, {0xcd, 0xcc, 0x4c, 0x7d}},   {12345.0f, {0x00, 0xe4, 0x40, 0x8e}},
        {0.0f, {0x00, 0x00, 0x00, 0x00}},
    };
    // Each vector is checked four ways: to bytes, from bytes, to the string form, and back from it
    // with CVSFromMBF.
    for (const auto& c : cases) {
        EXPECT_EQ(SingleToMbf(c.value), c.bytes) << c.value;
        EXPECT_EQ(MbfToSingle(c.bytes), c.value) << c.value;
        const std::string text = MKSToMBF(c.value);
        EXPECT_EQ(text, std::string(c.bytes.begin(), c.bytes.end())) << c.value;
        EXPECT_EQ(CVSFromMBF(text), c.value) << c.value;
    }
    // Negative zero loses its sign and encodes as plain zero.
    EXPECT_EQ(SingleToMbf(-0.0f), (MbfSingle{0, 0, 0, 0}));
    EXPECT_EQ(MbfToSingle({0x12, 0x34, 0xd6, 0x00}), 0.0f);  // exponent 0 is zero, whatever else
}

TEST(MbfNumber, DoubleVectorsBothWays) {
    const struct {
        double value;
        MbfDouble bytes;
    } cases[] = {
        {1.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x81}},
        {0.1, {0xd0, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0x4c, 0x7d}},
        {123.45, {0x68, 0x66, 0x66, 0x66, 0x66, 0xe6, 0x76, 0x87}},
        {-15.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x84}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleToMbf(c.value), c.bytes) << c.value;
        EXPECT_EQ(MbfToDouble(c.bytes), c.value) << c.value;
        EXPECT_EQ(MKDToMBF(c.value), std::string(c.bytes.begin(), c.bytes.end())) << c.value;
    }
}

TEST(MbfNumber, RangeEdges) {
    // Beyond the MBF range: overflow, never garbage bytes.
    EXPECT_EQ(RaisedError([] { SingleToMbf(FLT_MAX); }), err::Overflow);
    // 2^127 is a finite float but one power above the largest value that encodes, 2^126.
    EXPECT_EQ(RaisedError([] { SingleToMbf(std::ldexp(1.0f, 127)); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { SingleToMbf(INFINITY); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { SingleToMbf(NAN); }), err::Overflow);
    // 1e39 is a valid double but too large for MBF, so DoubleToMbf refuses it just as SingleToMbf
    // refuses a float.
    EXPECT_EQ(RaisedError([] { DoubleToMbf(1e39); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { MKDToMBF(-1e300); }), err::Overflow);
    // The largest and smallest MBF exponents.
    EXPECT_EQ(SingleToMbf(std::ldexp(1.0f, 126)), (MbfSingle{0, 0, 0, 0xff}));
    EXPECT_EQ(SingleToMbf(std::ldexp(1.0f, -128)), (MbfSingle{0, 0, 0, 0x01}));  // an IEEE denormal
    EXPECT_EQ(SingleToMbf(std::ldexp(1.5f, -128)), (MbfSingle{0, 0, 0x40, 0x01}));
    EXPECT_EQ(MbfToSingle({0, 0, 0x40, 0x01}), std::ldexp(1.5f, -128));
    // Underflow is not an error: 2^-129 flushes to zero while 2^-128 still encodes.
    EXPECT_EQ(SingleToMbf(std::ldexp(1.0f, -129)), (MbfSingle{0, 0, 0, 0}));  // below the range
    EXPECT_EQ(DoubleToMbf(std::ldexp(1.0, -128)), (MbfDouble{0, 0, 0, 0, 0, 0, 0, 0x01}));
    EXPECT_EQ(DoubleToMbf(std::ldexp(1.0, -129)), (MbfDouble{}));
    EXPECT_EQ(MbfToDouble({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 0xff}), std::ldexp(1.0, 127));  // rounds up
}

TEST(MbfNumber, RoundTripsWithinTheRange) {
    // The fixed seed 7 makes the 20000 samples the same on every run. Exponents between -120 and
    // 120 stay inside both the MBF range and the normal float range.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> exponent(-120, 120);
    for (int i = 0; i < 20000; ++i) {
        // ldexp(±1, 0) is only the sign, alternating with i, applied to 2 raised to the random
        // exponent.
        const double d = std::ldexp(i % 2 ? -1.0 : 1.0, 0) * std::exp2(exponent(random));
        ASSERT_EQ(MbfToDouble(DoubleToMbf(d)), d) << d;
        const float f = static_cast<float>(d);
        ASSERT_EQ(MbfToSingle(SingleToMbf(f)), f) << f;
    }
    // A string shorter than four bytes reads as zero instead of raising an error.
    EXPECT_EQ(CVSFromMBF("abc"), 0.0f);
}

}  // namespace
}  // namespace corvane
