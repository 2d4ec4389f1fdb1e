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
#include <cstring>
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
    explicit FieldWriter(size_t length = 0) { bytes_.reserve(length); }
    void Text(const std::string& value, int width) {
        const size_t n = static_cast<size_t>(width < 1 ? 1 : width);
        const size_t taken = value.size() < n ? value.size() : n;
        bytes_.append(value, 0, taken);
        bytes_.append(n - taken, ' ');
    }
    void Integer(int16_t value) { Number(value); }
    void Long(int32_t value) { Number(value); }
    void Single(float value) { Number(value); }
    void Double(double value) { Number(value); }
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
    // The number's memory image, as MKI, MKL, MKS and MKD give it.
    template <class T>
    void Number(T value) {
        char image[sizeof(T)];
        std::memcpy(image, &value, sizeof(T));
        bytes_.append(image, sizeof(T));
    }
    std::string bytes_;
};

// Cuts fields from the record's bytes; bytes beyond the end read as NULs.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
    void Text(std::string& value, int width) {
        // Into the field's own storage: a record's text fields are read without a new string each.
        const size_t n = static_cast<size_t>(width);
        if (pos_ + n <= bytes_.size()) {
            value.assign(bytes_.data() + pos_, n);
        } else {
            value.assign(n, '\0');
            if (pos_ < bytes_.size()) bytes_.substr(pos_, n).copy(value.data(), n);
        }
        pos_ += n;
    }
    void Integer(int16_t& value) { value = Number<int16_t>(); }
    void Long(int32_t& value) { value = Number<int32_t>(); }
    void Single(float& value) { value = Number<float>(); }
    void Double(double& value) { value = Number<double>(); }
    template <size_t N>
    void Doubles(std::array<double, N>& values) {
        for (double& v : values) Double(v);
    }
    template <size_t N>
    void Longs(std::array<int32_t, N>& values) {
        for (int32_t& v : values) Long(v);
    }

private:
    // The number whose memory image comes next, as CVI, CVL, CVS and CVD read it (NULs past the
    // end of the bytes).
    template <class T>
    T Number() {
        char image[sizeof(T)] = {};
        if (pos_ + sizeof(T) <= bytes_.size())
            std::memcpy(image, bytes_.data() + pos_, sizeof(T));
        else if (pos_ < bytes_.size())
            bytes_.substr(pos_, sizeof(T)).copy(image, sizeof(T));
        pos_ += sizeof(T);
        T value;
        std::memcpy(&value, image, sizeof(T));
        return value;
    }
    std::string_view bytes_;
    size_t pos_ = 0;
};

// The record's bytes, exactly R::kLength of them.
template <class R>
std::string EncodeRecord(const R& record) {
    // The writer only reads the fields: the record is not copied for it.
    FieldWriter writer(R::kLength);
    VisitFields(const_cast<R&>(record), writer);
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
