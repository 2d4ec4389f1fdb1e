#pragma once
// Structure records: a record written field after field in declaration order with no gaps,
// numbers as their little-endian memory images (Integer 2 bytes, Long 4, Single 4, Double 8) and
// text as fixed-width single-byte fields. Each record type lists its fields once, in a
// VisitFields(record, visitor) overload; the reader and writer below walk that list, so the
// byte layout of a record is stated in exactly one place.
//
// Text fields behave as fixed-length strings: a value shorter than its width is padded with
// blanks when written, a longer one is cut. A record that was never read holds NULs in its text
// fields, so writing a fresh record gives NULs where nothing was set.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/records/codecs.h"
#include "common/text/text_helpers.h"

namespace corvane {

// A text of n NULs: the value of a fixed-length text field that nothing has set.
inline std::string Nuls(int n) { return std::string(static_cast<size_t>(n), '\0'); }

// Appends fields to the record's bytes.
class FieldWriter {
public:
    void Text(const std::string& value, int width) { bytes_ += PadRight(value, width); }
    void Integer(int16_t value) { bytes_ += MKI(value); }
    void Long(int32_t value) { bytes_ += MKL(value); }
    void Single(float value) { bytes_ += MKS(value); }
    void Double(double value) { bytes_ += MKD(value); }
    template <size_t N>
    void Doubles(const std::array<double, N>& values) {
        for (double v : values) Double(v);
    }
    template <size_t N>
    void Longs(const std::array<int32_t, N>& values) {
        for (int32_t v : values) Long(v);
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Cuts fields from the record's bytes; bytes beyond the end read as NULs.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
    void Text(std::string& value, int width) { value = Take(width); }
    void Integer(int16_t& value) { value = CVI(Take(2)); }
    void Long(int32_t& value) { value = CVL(Take(4)); }
    void Single(float& value) { value = CVS(Take(4)); }
    void Double(double& value) { value = CVD(Take(8)); }
    template <size_t N>
    void Doubles(std::array<double, N>& values) {
        for (double& v : values) Double(v);
    }
    template <size_t N>
    void Longs(std::array<int32_t, N>& values) {
        for (int32_t& v : values) Long(v);
    }

private:
    std::string Take(int width) {
        std::string field(static_cast<size_t>(width), '\0');
        if (pos_ < bytes_.size()) {
            bytes_.substr(pos_, static_cast<size_t>(width)).copy(field.data(), field.size());
        }
        pos_ += static_cast<size_t>(width);
        return field;
    }
    std::string_view bytes_;
    size_t pos_ = 0;
};

// The record's bytes, exactly R::kLength of them.
template <class R>
std::string EncodeRecord(const R& record) {
    R copy = record;
    FieldWriter writer;
    VisitFields(copy, writer);
    std::string& bytes = writer.bytes();
    bytes.resize(R::kLength, '\0');
    return bytes;
}

template <class R>
R DecodeRecord(std::string_view bytes) {
    R record;
    FieldReader reader(bytes);
    VisitFields(record, reader);
    return record;
}

}  // namespace corvane
